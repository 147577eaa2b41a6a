/*
 * Converts between clock readings, ISO-8601 text and the wall-clock fields of a LocalTimestamp.
 * Reading goes through IsoReader, a cursor that fromString moves forward field by field, giving up
 * at the first mismatch; text with a zone is shifted to local time at the end. Writing goes
 * through appendTo, which pads each field to a fixed width so that fromString can read it again.
 */
#include "scanlog/local_timestamp.h"

#include <chrono>

LocalTimestamp LocalTimestamp::now()
{
    using namespace std::chrono;
    // The clock is read once and then split, so milliseconds and microseconds belong to the same
    // moment: a reading ending in 123456 gives 123 ms and a remainder of 456.
    const qint64 micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const qint64 millis = micros / 1000;
    return fromDateTime(QDateTime::fromMSecsSinceEpoch(millis, TimeSpecs::localTime()), int(micros - millis * 1000));
}

// Takes the date and time as dateTime shows them, in its own zone, without converting to local
// time.
LocalTimestamp LocalTimestamp::fromDateTime(const QDateTime &dateTime, int microsecond)
{
    return LocalTimestamp(dateTime.date(), dateTime.time(), microsecond);
}

namespace {

// Fills from the right, so 7 at width 3 gives "007". The value must not be negative and the width
// at most 6, the buffer's size; a value too large for the width loses its leading digits.
void appendDigits(QString &out, int value, int width)
{
    char16_t digits[6];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    out.append(QStringView(digits, width));
}

// Reads ISO-8601 text from left to right; every reader returns false on a mismatch.
class IsoReader
{
public:
    explicit IsoReader(QStringView text) : _text(text) {}

    bool atEnd() const { return _pos == _text.size(); }
    bool peek(char16_t c) const { return !atEnd() && _text[_pos] == c; }

    bool skip(char16_t c)
    {
        if (!peek(c))
            return false;
        ++_pos;
        return true;
    }

    // Takes exactly `width` digits. After a failure the digits already read stay consumed, so the
    // caller has to give up instead of trying another form.
    bool number(int width, int &value)
    {
        value = 0;
        for (int i = 0; i < width; ++i, ++_pos) {
            if (atEnd() || !isDigit(_text[_pos]))
                return false;
            value = value * 10 + (_text[_pos].unicode() - u'0');
        }
        return true;
    }

    // Any number of digits (at least one); the first six make the microseconds.
    bool fraction(int &micros)
    {
        micros = 0;
        int count = 0;
        for (; !atEnd() && isDigit(_text[_pos]); ++_pos, ++count) {
            // Later digits are still consumed but not added, which cuts instead of rounding and
            // keeps the int from overflowing.
            if (count < 6)
                micros = micros * 10 + (_text[_pos].unicode() - u'0');
        }
        // Scales short fractions up: ".5" reads as 5 and becomes 500000.
        for (int i = count; i < 6; ++i)
            micros *= 10;
        return count > 0;
    }

    // "Z", "z", "+hh", "+hh:mm" or "+hhmm" (or "-"); seconds ahead of UTC.
    bool zone(int &offsetSeconds)
    {
        if (skip(u'Z') || skip(u'z')) {
            offsetSeconds = 0;
            return true;
        }
        const int sign = skip(u'+') ? 1 : skip(u'-') ? -1 : 0;
        int hours = 0;
        int minutes = 0;
        if (sign == 0 || !number(2, hours))
            return false;
        if (!atEnd()) {
            // The colon is optional, so the result is ignored; whatever follows the hours must
            // then be two minute digits.
            skip(u':');
            if (!number(2, minutes))
                return false;
        }
        if (hours > 23 || minutes > 59)
            return false;
        // "-03:30" gives -(3 * 3600 + 30 * 60) = -12600.
        offsetSeconds = sign * (hours * 3600 + minutes * 60);
        return true;
    }

private:
    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

    QStringView _text;
    qsizetype _pos = 0;
};

} // namespace

QString LocalTimestamp::toString() const
{
    QString out;
    out.reserve(26);
    appendTo(out);
    return out;
}

void LocalTimestamp::appendTo(QString &out) const
{
    appendDigits(out, _date.year(), 4);
    out.append(u'-');
    appendDigits(out, _date.month(), 2);
    out.append(u'-');
    appendDigits(out, _date.day(), 2);
    out.append(u'T');
    appendDigits(out, _time.hour(), 2);
    out.append(u':');
    appendDigits(out, _time.minute(), 2);
    out.append(u':');
    appendDigits(out, _time.second(), 2);
    out.append(u'.');
    appendDigits(out, _time.msec(), 3);
    // With 7 ms, a microsecond part of 120 gives ".007120" and one of zero gives ".007";
    // fromString reads both back exactly.
    if (_microsecond != 0)
        appendDigits(out, _microsecond, 3);
}

std::optional<LocalTimestamp> LocalTimestamp::fromString(QStringView text)
{
    IsoReader in(text);
    int year = 0, month = 0, day = 0;
    if (!in.number(4, year) || !in.skip(u'-') || !in.number(2, month) || !in.skip(u'-') || !in.number(2, day))
        return std::nullopt;
    // QDate rejects days the calendar lacks, such as 2023-02-29.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    if (in.atEnd())
        return LocalTimestamp(date, QTime(0, 0));

    int hour = 0, minute = 0, second = 0, micros = 0;
    if (!(in.skip(u'T') || in.skip(u't') || in.skip(u' ')) || !in.number(2, hour))
        return std::nullopt;
    // Minutes, seconds and fraction are nested: each can follow only the one before it, and those
    // left out stay zero. "08:04.5" fails, because the point is left for the zone reader.
    if (in.skip(u':')) {
        if (!in.number(2, minute))
            return std::nullopt;
        if (in.skip(u':')) {
            if (!in.number(2, second))
                return std::nullopt;
            if ((in.skip(u'.') || in.skip(u',')) && !in.fraction(micros))
                return std::nullopt;
        }
    }
    // A leap second written as 60 is rejected too.
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // 7120 microseconds split into 7 ms here and 120 for the separate microsecond field.
    const QTime time(hour, minute, second, micros / 1000);

    // Without a zone the fields are taken as local time just as written.
    if (in.atEnd())
        return LocalTimestamp(date, time, micros % 1000);
    int offsetSeconds = 0;
    if (!in.zone(offsetSeconds) || !in.atEnd())
        return std::nullopt;
    // Shifted by hand: QTimeZone takes offsets up to 14 hours only, the text up to 23:59.
    const QDateTime local = QDateTime(date, time, TimeSpecs::utc()).addSecs(-offsetSeconds).toLocalTime();
    // The text form has four year digits: a conversion past 9999 or before 0001 could not be
    // written back in a form that reads again.
    if (!local.isValid() || local.date().year() < 1 || local.date().year() > 9999)
        return std::nullopt;
    // QDateTime carries milliseconds only, so the microseconds are added back from the text; the
    // shift by whole minutes does not change them.
    return LocalTimestamp(local.date(), local.time(), micros % 1000);
}
