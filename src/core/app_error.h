#pragma once

#include <QException>
#include <QString>

#include <exception>

// An error that carries a message and shows as "<kind>: <message>".
// Derives from QException so that it crosses QtConcurrent's thread boundary intact.
class AppError : public QException
{
public:
    AppError(QString kind, QString message) : _kind(std::move(kind)), _message(std::move(message)) {}

    const QString &kind() const { return _kind; }
    const QString &message() const { return _message; }
    QString toString() const { return _kind + QStringLiteral(": ") + _message; }

    void raise() const override { throw *this; }
    AppError *clone() const override { return new AppError(*this); }

private:
    QString _kind;
    QString _message;
};

// A malformed label.
inline AppError formatException(const QString &message)
{
    return AppError(QStringLiteral("FormatException"), message);
}

// A failure of a service (folder lookup, report reading, store access).
inline AppError serviceException(const QString &message)
{
    return AppError(QStringLiteral("Exception"), message);
}

// The text form of any caught error, as shown to the operator behind "Error: ".
QString errorText(std::exception_ptr error);
