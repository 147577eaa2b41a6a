// The stored log is read with nlohmann-json's parser, not with QJsonDocument: that one forgives
// what is not JSON (\x41 read as x41, raw control characters, "1.", bytes that are not UTF-8,
// the last of repeated keys winning), and the next append would write the changed text back
// for good. A packaged parser, strict and in wide use, spares us a JSON grammar of our own. A
// text that it or the entry rules refuse is unreadable, and the log service keeps a copy of it.
// The entries are built from the parser's events, without a document in between.
#include "scanlog/stored_logs.h"

#include "core/app_error.h"
#include "scanlog/json_writer.h"

#include <QByteArray>
#include <QSet>
#include <QStringDecoder>

#include <nlohmann/json.hpp>

#include <cstring>
#include <string_view>
#include <vector>

namespace {

using Json = nlohmann::json;

// RFC 8259 allows a string to escape a lone surrogate, and our writer does so for a scanned
// text that holds one, but nlohmann-json refuses it. Each such escape is therefore replaced in
// place by \ufdd0 (a noncharacter) before parsing, and the reader puts the surrogates back:
// every U+FDD0 of the strings, in the order of the text, stands for the next unit listed.
constexpr char16_t standIn = 0xFDD0;
constexpr char standInEscape[] = "\\ufdd0";
constexpr char standInUtf8[] = "\xEF\xB7\x90";

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The unit that "\uXXXX" at `at` escapes, or -1.
int escapedUnit(const char *at, const char *end)
{
    if (end - at < 6 || at[0] != '\\' || at[1] != 'u')
        return -1;
    int unit = 0;
    for (int i = 2; i < 6; ++i) {
        const int digit = hexDigit(at[i]);
        if (digit < 0)
            return -1;
        unit = unit << 4 | digit;
    }
    return unit;
}

struct Escape
{
    qsizetype length; // a pair of surrogates counts as one escape
    int unit;         // the escaped unit of a \u escape, else -1
    bool lone;        // a surrogate that is not half of a pair
};

// The escape that opens with the backslash at `at`, read as the parser reads it; one that the
// parser refuses is left to it.
Escape escapeAt(const char *at, const char *end)
{
    const int unit = escapedUnit(at, end);
    if (unit < 0)
        return {qMin<qsizetype>(2, end - at), -1, false};
    if (QChar::isHighSurrogate(char16_t(unit))) {
        const int next = escapedUnit(at + 6, end);
        if (next >= 0 && QChar::isLowSurrogate(char16_t(next)))
            return {12, unit, false};
    }
    return {6, unit, QChar::isSurrogate(char16_t(unit))};
}

bool escapesLoneSurrogate(const QByteArray &json)
{
    const char *end = json.constEnd();
    for (const char *at = json.constBegin(); at < end;) {
        at = static_cast<const char *>(std::memchr(at, '\\', end - at));
        if (!at)
            return false;
        const Escape escape = escapeAt(at, end);
        if (escape.lone)
            return true;
        at += escape.length;
    }
    return false;
}

// Replaces the escapes of lone surrogates by the stand-in's and returns what every stand-in of
// the text then stands for: a surrogate, or the stand-in itself where the text held one.
std::vector<char16_t> replaceLoneSurrogates(QByteArray &json)
{
    std::vector<char16_t> units;
    if (!escapesLoneSurrogate(json))
        return units;
    char *end = json.end();
    for (char *at = json.begin(); at < end;) {
        if (*at == '\\') {
            const Escape escape = escapeAt(at, end);
            if (escape.lone) {
                std::memcpy(at, standInEscape, 6);
                units.push_back(char16_t(escape.unit));
            } else if (escape.unit == standIn) {
                units.push_back(standIn);
            }
            at += escape.length;
        } else if (end - at >= 3 && std::memcmp(at, standInUtf8, 3) == 0) {
            units.push_back(standIn);
            at += 3;
        } else {
            ++at;
        }
    }
    return units;
}

// Builds the entries from the parser's events and stops it (by returning false) at the first
// thing that is not a stored log: a top level that is not an array, an element that is not an
// entry, a member of an entry missing or mistyped, a key repeated in any object.
class EntryReader
{
public:
    explicit EntryReader(std::vector<char16_t> standsFor) : _standsFor(std::move(standsFor)) {}

    bool null() { return furtherValue(); }
    bool boolean(bool value)
    {
        if (_depth != entryDepth || _member != Member::Success)
            return furtherValue();
        _success = value;
        _member = Member::None;
        return true;
    }
    bool number_integer(Json::number_integer_t) { return furtherValue(); }
    bool number_unsigned(Json::number_unsigned_t) { return furtherValue(); }
    bool number_float(Json::number_float_t, const Json::string_t &) { return furtherValue(); }
    bool binary(Json::binary_t &) { return false; }

    bool string(Json::string_t &value)
    {
        if (_depth < entryDepth)
            return false;
        QString text = toText(value); // also when unused: it takes its stand-ins' units
        if (_depth > entryDepth)
            return true;
        switch (_member) {
        case Member::ScannedText:
            _scannedText = std::move(text);
            break;
        case Member::FoundText:
            _foundText = std::move(text);
            break;
        case Member::Timestamp:
            _timestamp = std::move(text);
            break;
        case Member::Further:
            break;
        default:
            return false;
        }
        _member = Member::None;
        return true;
    }

    bool start_object(std::size_t)
    {
        if (_depth == 0)
            return false;
        if (_depth == 1)
            _seen = 0; // an entry opens
        else if (!furtherValue())
            return false;
        _keys.emplace_back();
        return ++_depth <= maxDepth;
    }

    bool key(Json::string_t &name)
    {
        if (_depth == entryDepth) {
            _member = memberNamed(name);
            if (_member != Member::Further) {
                const unsigned bit = 1u << int(_member);
                if (_seen & bit)
                    return false;
                _seen |= bit;
                return true;
            }
        }
        QSet<QString> &keys = _keys.back();
        const QString text = toText(name);
        if (keys.contains(text))
            return false;
        keys.insert(text);
        return true;
    }

    bool end_object()
    {
        _keys.pop_back();
        if (--_depth != entryDepth - 1)
            return true;
        if (_seen != allMembers)
            return false;
        try {
            _entries.append(LogEntry::fromStored(std::move(_scannedText), std::move(_foundText), _success, _timestamp));
        } catch (const AppError &) {
            return false;
        }
        return true;
    }

    bool start_array(std::size_t)
    {
        if (_depth == 1 || (_depth > 0 && !furtherValue()))
            return false;
        return ++_depth <= maxDepth;
    }

    bool end_array()
    {
        --_depth;
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const Json::exception &) { return false; }

    std::optional<QList<LogEntry>> takeEntries()
    {
        if (_standsForTaken != _standsFor.size())
            return std::nullopt;
        return std::move(_entries);
    }

private:
    // The array is level 1, its entries level 2. Deeper values, in further members, are read
    // as far down as QJsonDocument reads, so that nothing the earlier versions of this app
    // read fails for its depth.
    static constexpr int entryDepth = 2;
    static constexpr int maxDepth = 1024;

    enum class Member { ScannedText, FoundText, Success, Timestamp, Further, None };
    static constexpr unsigned allMembers = 0b1111;

    static Member memberNamed(std::string_view name)
    {
        if (name == "scannedText")
            return Member::ScannedText;
        if (name == "foundText")
            return Member::FoundText;
        if (name == "success")
            return Member::Success;
        if (name == "timestamp")
            return Member::Timestamp;
        return Member::Further;
    }

    // Whether a value that no member of an entry takes may stand here: only within a further
    // member, never as the log itself, an element of it or the value of a known member.
    bool furtherValue()
    {
        if (_depth > entryDepth)
            return true;
        if (_depth < entryDepth || _member != Member::Further)
            return false;
        _member = Member::None;
        return true;
    }

    QString toText(const Json::string_t &utf8)
    {
        QString text = _utf8.decode(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
        if (_standsFor.empty())
            return text;
        for (qsizetype i = text.indexOf(QChar(standIn)); i >= 0; i = text.indexOf(QChar(standIn), i + 1)) {
            if (_standsForTaken == _standsFor.size())
                break; // more than the text held: takeEntries() refuses the log
            text[i] = QChar(_standsFor[_standsForTaken++]);
        }
        return text;
    }

    // QString::fromUtf8 would drop a U+FEFF that opens a string, taking it for a byte order mark.
    QStringDecoder _utf8{QStringDecoder::Utf8,
                         QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless};
    std::vector<char16_t> _standsFor;
    std::size_t _standsForTaken = 0;

    int _depth = 0;
    // The keys of every open object; those of an entry hold only the further members'.
    std::vector<QSet<QString>> _keys;
    Member _member = Member::None;
    unsigned _seen = 0;
    QString _scannedText;
    QString _foundText;
    bool _success = false;
    QString _timestamp;
    QList<LogEntry> _entries;
};

} // namespace

namespace StoredLogs {

QString encode(const QList<LogEntry> &entries)
{
    QList<JsonMembers> objects;
    objects.reserve(entries.size());
    for (const LogEntry &entry : entries)
        objects.append(entry.toJson());
    return JsonWriter::arrayOfObjects(objects, JsonWriter::Layout::Compact);
}

std::optional<QList<LogEntry>> decode(const QString &text)
{
    // A lone surrogate in the text itself (the settings file's own \x escapes make them) has no
    // UTF-8 form; toUtf8() would make it a '?'.
    if (!text.isValidUtf16())
        return std::nullopt;
    QByteArray json = text.toUtf8();
    // The parser skips a leading byte order mark and takes a NUL byte for the end of the text;
    // neither belongs to JSON.
    if (json.startsWith("\xEF\xBB\xBF") || json.contains('\0'))
        return std::nullopt;
    EntryReader reader(replaceLoneSurrogates(json));
    if (!Json::sax_parse(json.constBegin(), json.constEnd(), &reader))
        return std::nullopt;
    return reader.takeEntries();
}

} // namespace StoredLogs

std::optional<QList<LogEntry>> DecodedLogs::decode(const QString &text)
{
    if (!_entries || text != _text) {
        _entries = StoredLogs::decode(text);
        _text = text;
    }
    return _entries;
}

void DecodedLogs::remember(const QString &text, const QList<LogEntry> &entries)
{
    _text = text;
    _entries = entries;
}
