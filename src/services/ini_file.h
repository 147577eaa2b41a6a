#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>

#include <optional>

// The text of the settings file: QSettings' INI format (IniFormat), so that the file stays
// readable and writable by QSettings and by hand.
//
// Written: "[General]" and one key=value line per key, keys in sorted order, line ends as
// QSettings uses them ("\r\n" on Windows, "\n" elsewhere). Every value is in double quotes;
// '\\' and '"' are escaped with a backslash, line feed, carriage return and tab as \n \r \t,
// other control characters (below U+0020, and U+007F) as \x and four hex digits. QSettings
// reads a \x escape greedily, so a hex digit right after one is written as a \x escape too.
// A value that starts with '@' gets a second '@' (QSettings' marker for typed values).
// Everything else is raw UTF-8. A lone surrogate, which UTF-8 cannot hold, is written as a \x
// escape of its code unit, which this reader and QSettings both read back as that code unit:
// every QString comes back exactly as it was written.
//
// Read: what QSettings reads, for files that QSettings or this writer wrote or that were edited
// by hand: comment lines (';'), unquoted or quoted values, trailing blanks of an unquoted value
// dropped, every QSettings escape (\a \b \f \n \r \t \v \" \? \' \\, hex, octal, an escaped
// line break continuing the line), a leading UTF-8 byte order mark, "@@" and "@String(...)"
// for text and "@Invalid()" for no value. Differences: an unquoted comma, which QSettings
// reads as a list separator, is plain text here; other "@Type(...)" values read as their text;
// keys are case-sensitive (as QSettings on Linux). Lines that are not a group, a comment or a
// key=value pair are skipped. Groups other than [General] are kept as they are and written
// back after it.
class IniDocument
{
public:
    static IniDocument parse(QByteArrayView text);
    QByteArray toText() const;

    std::optional<QString> value(const QString &key) const;
    void setValue(const QString &key, const QString &value) { _values.insert(key, value); }
    void remove(const QString &key) { _values.remove(key); }

private:
    QMap<QString, QString> _values; // the [General] group
    QByteArray _otherGroups;        // every other group, as read
};

// The settings file behind the store. Loaded on first use and then kept in memory: this process
// is the file's only writer. Every change rewrites the whole file atomically (temporary file and
// rename) before it returns; a change that cannot be written throws and is not kept, so memory
// and disk always agree. Not thread-safe: the store uses it from its one worker thread.
class IniFile
{
public:
    explicit IniFile(QString path) : _path(std::move(path)) {}

    const QString &path() const { return _path; }

    // A file that exists but cannot be read reads as empty, and every change to it throws
    // instead of replacing it.
    std::optional<QString> value(const QString &key);
    void setValue(const QString &key, const QString &value);
    void remove(const QString &key);

private:
    bool load();
    IniDocument &loadedForChange();
    void save(const IniDocument &document);

    QString _path;
    std::optional<IniDocument> _document;
};
