#pragma once

// What a wedge scanner types for one small label, and a capture of the debug lines the
// decoding writes: shared by the decoding's tests and the input field's.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace {

QStringList debugLines;
QtMessageHandler previousHandler = nullptr;

void captureDebug(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg)
        debugLines << message;
    else if (previousHandler)
        previousHandler(type, context, message);
}

// The label A;B;C;D;E;F as three-digit codes.
const QString labelCodes = QStringLiteral("065059066059067059068059069059070");
const QString label = QStringLiteral("A;B;C;D;E;F");
// The scanner's prefix as codes: a backslash, then the codes 0, 0 and 26.
const QString burstPrefix = QStringLiteral("092000000026");
// What a scanner types for that label behind its 12-digit prefix: 45 digits.
const QString workedExample = burstPrefix + labelCodes;

} // namespace
