#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QStringView>

// Reading a unit's report and checking it against the scanned label: the blocking disk
// work behind CsvService::readCsvContent and CsvService::checkReport. The functions that
// read throw an "Exception" AppError and are meant to run on a worker thread.
namespace ReportFiles {

// The whole file decoded as strict UTF-8 (a byte order mark is kept as U+FEFF).
QString readText(const QString &filePath);

// Whether line 3 holds the serial number and line 4 the order number (both trimmed).
// Lines end at "\n" only; a "\r" before it goes with the trimming.
bool linesNameTheUnit(QStringView content, const QString &serialNumber, const QString &orderNumber);

// What a scan needs to know of its report, worked out in one pass over the file, so
// that a report of any size costs about one read and never more memory than a few
// pieces of it and its beginning.
struct ReportCheck
{
    // The beginning of the content, at most `shownLimit` characters, for the screen.
    QString shownContent;
    // The content goes on beyond `shownContent`.
    bool contentCut = false;
    bool linesNameTheUnit = false;
    bool containsText = false;
    // The content when it is at most 100 characters long, otherwise its first 100 and "...".
    QString foundText;
    // The facts the traceability record keeps of the report, of exactly the bytes checked:
    // their count, the file's modification time (UTC) when it was opened, and their SHA-256.
    qint64 size = 0;
    QDateTime modifiedUtc;
    QByteArray sha256;
    // The SHA-256 while it is still being worked out, beside the check on the same bytes
    // (Sha256Feed): set by checkBesideHash(), which leaves `sha256` empty.
    QFuture<QByteArray> sha256Pending;
};

// Reads the report as strict UTF-8 and checks it against the label; errors as readText.
ReportCheck check(const QString &filePath, const QString &serialNumber, const QString &orderNumber,
                  const QString &text, qsizetype shownLimit);
// The same check, back as soon as the bytes are checked: the SHA-256 of a large report
// goes on beside it and is left in `sha256Pending`, for whoever needs it to wait for.
ReportCheck checkBesideHash(const QString &filePath, const QString &serialNumber, const QString &orderNumber,
                            const QString &text, qsizetype shownLimit);

} // namespace ReportFiles
