#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// White space as the labels and reports understand it: Qt's (QChar::isSpace), and U+FEFF,
// which report files written with a byte order mark start with and QString::trimmed keeps.
bool isTrimSpace(QChar c);

// The text without leading and trailing white space; lengths count UTF-16 code units.
QString trimText(QStringView text);
