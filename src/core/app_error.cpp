/*
 * Turns a caught exception into text, trying the most specific type first. AppError also derives
 * from std::exception, so a later place would lose its kind. The pointer must not be null.
 */
#include "core/app_error.h"

#include <QUnhandledException>

QString errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppError &e) {
        return e.toString();
    } catch (const QUnhandledException &e) {
        // QtConcurrent wraps exceptions that are not QExceptions.
        if (e.exception())
            return errorText(e.exception());
        return QStringLiteral("Unknown error");
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
