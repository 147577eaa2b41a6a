#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A value of the settings file written as QSettings writes it (IniFormat), for the one
// change the store makes many times a minute: a text value replaced in a file that QSettings
// laid out. QSettings' own writer takes about 50 ns a character; the scan log's value is
// hundreds of kilobytes. The rules are QSettings': a string is quoted when it holds ";", ","
// or "=" or starts or ends with a space; "\"" and "\\" are escaped, control characters
// written as C escapes or "\x" and hex digits (a hex digit right after such an escape
// escaped too), everything else as UTF-8.
namespace IniLine {

// The bytes after "key=" for `value`, or nothing for a text QSettings writes in a form of its
// own (empty, starting with "@", holding U+0000 or half a surrogate pair): those are left to
// QSettings.
std::optional<QByteArray> escapedText(const QString &value);

} // namespace IniLine
