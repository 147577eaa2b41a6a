// The scan log at its cap of 1000 entries: an append against a plain atomic write of the same
// bytes, the strict reader against QJsonDocument on the same text, and the read and export
// figures.

#include "bench_support.h"

#include "scanlog/log_service.h"
#include "scanlog/stored_logs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Odd on purpose of the median: 21 sorted samples have one middle value, at index 21 / 2 = 10, so
// no two samples need averaging.
constexpr int rounds = 21;

// Calls the work 22 times and keeps 21 timings. The uncounted first call still has its side
// effects, so a work that counts or writes moves on by 22 steps.
double medianMs(const std::function<void()> &work)
{
    std::vector<double> samples;
    for (int round = 0; round <= rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work();
        if (round > 0) // the first round warms up
            samples.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The reading the strict one replaced: lenient, and the baseline for its figures.
std::optional<QList<LogEntry>> decodeWithQJsonDocument(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Valid JSON with something other than an array at the top, such as an object, is refused like
    // a parse error.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    QList<LogEntry> entries;
    entries.reserve(array.size());
    for (const QJsonValue &element : array) {
        // One element that is not an object gives up the whole log; no partial list is returned.
        if (!element.isObject())
            return std::nullopt;
        entries.append(LogEntry::fromJson(element.toObject()));
    }
    return entries;
}

} // namespace

int main(int argc, char **argv)
{
    // QCoro::waitFor runs an event loop until its task is done, which needs the application object
    // to exist first.
    QCoreApplication app(argc, argv);
    // Declared before the store and the service, so it is destroyed after them and their files'
    // folder outlives both.
    QTemporaryDir folder;
    SettingsStore store(folder.filePath(QStringLiteral("settings.ini")));
    LogService service(store);

    QList<LogEntry> entries;
    // Highest number first, the order that a prepended newer entry continues.
    for (int number = 1000; number >= 1; --number)
        entries.append(bench::sampleEntry(number));
    const QString storedText = StoredLogs::encode(entries);
    // Waits, so that the full log is in place before the first append is timed.
    store.run([&](SettingsAccess &access) { access.write(LogService::storageKey, storedText); }).waitForFinished();
    const QByteArray bytes = storedText.toUtf8();

    // QSaveFile writes to a temporary file and puts it in place of the old one on commit. A short
    // write or a failed commit ends the run, so a failed write is never timed as a fast one.
    const auto plainWrite = [&](const QByteArray &data) {
        QSaveFile file(folder.filePath(QStringLiteral("plain.json")));
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
            qFatal("plain write failed");
    };

    // Shared by both append measurements, so no number repeats: addLog takes 1001 to 1022, and the
    // file append further down goes on from 1023 to 1044.
    int next = 1001;
    const double append = medianMs([&] { QCoro::waitFor(service.addLog(bench::sampleEntry(next++))); });
    const double baseline = medianMs([&] { plainWrite(bytes); });
    // Where an append's time goes: the store's own write of the same value, and the log's work.
    int flip = 0;
    // Alternates between the text and the text with a trailing space, which JSON ignores, so no
    // round writes the value already there. It also puts the original 1000 entries back after the
    // appends above, and the reads and exports below work on those.
    const double storeWrite = medianMs([&] {
        const QString value = ++flip % 2 ? storedText : storedText + u' ';
        store.run([&](SettingsAccess &access) { access.write(LogService::storageKey, value); }).waitForFinished();
    });
    // The save the store made before its writes were verified: QSettings' own, on a file of the same content.
    const QString qtSavedPath = folder.filePath(QStringLiteral("qsettings-save.ini"));
    const double qtSave = medianMs([&] {
        QSettings settings(qtSavedPath, QSettings::IniFormat);
        settings.setValue(LogService::storageKey, ++flip % 2 ? storedText : storedText + u' ');
        settings.sync();
        // sync() returns nothing, so a failed save shows only in the status.
        if (settings.status() != QSettings::NoError)
            qFatal("QSettings save failed");
    });
    const double decode = medianMs([&] { StoredLogs::decode(storedText); });
    const double qtDecode = medianMs([&] { decodeWithQJsonDocument(storedText); });
    // The decode ratio is fair only if both readers get the same entries from the text.
    if (StoredLogs::decode(storedText) != decodeWithQJsonDocument(storedText))
        qFatal("the two readers read the log differently");
    const double encode = medianMs([&] { StoredLogs::encode(entries); });
    const double fileAppend = medianMs([&] {
        // Decoded anew each round, so the list starts at 1000 entries every time: the prepend
        // makes 1001 and removeLast brings it back to 1000.
        QList<LogEntry> list = *StoredLogs::decode(storedText);
        list.prepend(bench::sampleEntry(next++));
        list.removeLast();
        plainWrite(StoredLogs::encode(list).toUtf8());
    });
    const double read = medianMs([&] { QCoro::waitFor(service.getLogs()); });
    const double text = medianMs([&] { QCoro::waitFor(service.exportLogs()); });
    const double csv = medianMs([&] { QCoro::waitFor(service.exportLogsAsCsv()); });
    const double json = medianMs([&] { QCoro::waitFor(service.exportLogsAsJson()); });

    std::printf("scan log of %lld entries, %lld bytes stored (median of %d rounds)\n",
                qlonglong(QCoro::waitFor(service.getLogs()).size()), qlonglong(bytes.size()), rounds);
    std::printf("  atomic write of the same bytes (baseline) %8.2f ms\n", baseline);
    std::printf("  addLog                                    %8.2f ms  %.2fx\n", append, append / baseline);
    std::printf("    settings store write of the value       %8.2f ms  %.2fx\n", storeWrite, storeWrite / baseline);
    // The ratio on this line is the store's write over QSettings' save, not this figure over the
    // atomic write as on the lines above.
    std::printf("    QSettings' own save of it (unverified)  %8.2f ms  the verified write takes %.2fx\n", qtSave,
                storeWrite / qtSave);
    std::printf("    decode %.2f ms, encode %.2f ms\n", decode, encode);
    std::printf("  QJsonDocument decode (baseline)           %8.2f ms\n", qtDecode);
    std::printf("  strict decode                             %8.2f ms  %.2fx\n", decode, decode / qtDecode);
    std::printf("    decode, insert, encode, atomic write    %8.2f ms  %.2fx\n", fileAppend, fileAppend / baseline);
    std::printf("  addLog against decode, insert, encode and atomic write  %.2fx\n", append / fileAppend);
    std::printf("  getLogs                                   %8.2f ms\n", read);
    std::printf("  exportLogs                                %8.2f ms\n", text);
    std::printf("  exportLogsAsCsv                           %8.2f ms\n", csv);
    std::printf("  exportLogsAsJson                          %8.2f ms\n", json);
    return 0;
}
