/*
 * Picks the serial and order number out of a label purely by position, without checking what they
 * contain.
 */
#include "scan/scan_result.h"

#include "core/app_error.h"

#include <QList>
#include <QStringView>

ScanResult ScanResult::fromText(const QString &text)
{
    // Only fields 4 and 5 matter: splitting stops at the fifth.
    QList<QStringView> fields;
    for (QStringView field : QStringView(text).tokenize(u';')) {
        fields.append(field);
        if (fields.size() == 5)
            break;
    }
    // Empty parts count as fields, so ";;;;" passes and yields two empty numbers.
    if (fields.size() < 5)
        throw formatException(
            QStringLiteral("Invalid format: Text must contain at least 5 semicolon-separated values"));
    return ScanResult(fields[3].toString(), fields[4].toString());
}
