#pragma once

#include "models/log_entry.h"

#include <QList>
#include <QStringView>

#include <optional>

// Reads the stored scan log, a JSON array of the entries' stored forms, straight into log
// entries. The text must be strict JSON (RFC 8259): no byte order mark, no control character
// unescaped in a string, no unpaired surrogate outside a \uXXXX escape, nothing after the
// array. Each element is read as LogEntry::fromJson reads an object: the four members with
// their types (further members are skipped, a repeated key counts with its last value) and a
// readable timestamp. \uXXXX escapes of lone surrogates read back as those very units.
namespace LogJsonReader {

// Nothing when the text is not such an array or any element is not a valid entry.
std::optional<QList<LogEntry>> readEntries(QStringView text);

} // namespace LogJsonReader
