/*
 * Lists and reads report files through ReportFiles on the global thread pool, so awaiting either
 * leaves the caller's thread free. The content checks run synchronously on text already in memory.
 * No call leaves state behind for another.
 */
#include "services/csv_service.h"

#include "models/app_error.h"
#include "models/text_trim.h"
#include "services/report_files.h"

#include <QCoroFuture>
#include <QDebug>
#include <QList>
#include <QStringView>
#include <QtConcurrent>

// The futures are named locals: GCC 12 destroys a capturing lambda written inside a co_await
// expression twice.
QCoro::Task<QStringList> CsvService::findMatchingCsvFiles(QString directory, QString serialNumber,
                                                          QString orderNumber) const
{
    // Captured by copy, so the worker holds its own strings instead of references into the
    // coroutine's frame.
    QFuture<QStringList> listing = QtConcurrent::run([directory, serialNumber, orderNumber] {
        return ReportFiles::findMatching(directory, serialNumber, orderNumber);
    });
    co_return co_await listing;
}

QCoro::Task<QString> CsvService::readCsvContent(QString filePath) const
{
    QFuture<QString> reading = QtConcurrent::run([filePath] { return ReportFiles::readText(filePath); });
    co_return co_await reading;
}

bool CsvService::validateCsvContent(const QString &content, const QString &serialNumber,
                                    const QString &orderNumber) const
{
    try {
        // Lines end at "\n" only; a "\r" before it goes with the trimming. A final "\n"
        // leaves an empty last line, which counts.
        QList<QStringView> lines;
        // Stops at the fourth line, so a long report is not split to its end. "a\nb\nc\n" gives
        // four lines, the last empty; "a\nb\nc" gives three and is refused below.
        for (QStringView line : QStringView(content).tokenize(u'\n')) {
            lines.append(line);
            if (lines.size() == 4)
                break;
        }
        if (lines.size() < 4)
            return false;

        const QString line3 = trimText(lines[2]);
        // A case-sensitive substring test: "123" is found in "SN 91234", and an empty number in
        // every line.
        if (!line3.contains(serialNumber)) {
            qDebug().noquote() << QStringLiteral("Seriennummer ") + serialNumber +
                                      QStringLiteral(" nicht in Zeile 3 gefunden: ") + line3;
            return false;
        }
        const QString line4 = trimText(lines[3]);
        if (!line4.contains(orderNumber)) {
            qDebug().noquote() << QStringLiteral("Auftragsnummer ") + orderNumber +
                                      QStringLiteral(" nicht in Zeile 4 gefunden: ") + line4;
            return false;
        }
        return true;
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Fehler bei CSV-Validierung: ") + errorText(std::current_exception());
        // A failure while checking counts as invalid content; the caller sees no exception.
        return false;
    }
}

bool CsvService::containsText(const QString &content, const QString &text) const
{
    // Case-sensitive; an empty text is always found.
    return content.contains(text);
}
