// Report lookup in a folder of 100,000 files, against a plain listing of the same folder.

#include "services/csv_service.h"
#include "services/report_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#ifndef Q_OS_WIN
#include <cstring>
#include <dirent.h>
#endif

namespace {

constexpr int fileCount = 100000;
constexpr int rounds = 9;

double medianMs(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double timeMs(const std::function<qsizetype()> &work, qsizetype &result)
{
    QElapsedTimer timer;
    timer.start();
    result = work();
    return timer.nsecsElapsed() / 1e6;
}

// Most names carry the extension and the word, as in a real report folder; three match.
void fillFolder(const QString &path)
{
    for (int i = 0; i < fileCount; ++i) {
        QString name;
        if (i % 33333 == 7)
            name = QStringLiteral("Report_000505_450032383_PASS_%1.csv").arg(i);
        else if (i % 10 == 0)
            name = QStringLiteral("Report_%1_45%2_PASS.csv.bak")
                       .arg(i, 6, 10, QChar(u'0'))
                       .arg(i % 9973, 7, 10, QChar(u'0'));
        else
            name = QStringLiteral("Report_%1_45%2_%3.csv")
                       .arg(i, 6, 10, QChar(u'0'))
                       .arg(i % 9973, 7, 10, QChar(u'0'))
                       .arg(i % 7 ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
        QFile file(path + u'/' + name);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(file.fileName()));
    }
}

qsizetype rawListing(const QString &path)
{
    qsizetype count = 0;
#ifdef Q_OS_WIN
    for (const auto &entry : std::filesystem::directory_iterator(path.toStdWString()))
        count += entry.path().native().size() > 0;
#else
    DIR *folder = opendir(QFile::encodeName(path).constData());
    while (const dirent *entry = readdir(folder))
        count += std::strlen(entry->d_name) > 0;
    closedir(folder);
#endif
    return count;
}

qsizetype filesystemListing(const QString &path)
{
    qsizetype count = 0;
    for (const auto &entry : std::filesystem::directory_iterator(path.toStdU16String()))
        count += entry.path().filename().native().size() > 0;
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/report-folder-XXXXXX"));
    std::printf("creating %d files in %s ...\n", fileCount, qPrintable(folder.path()));
    fillFolder(folder.path());

    CsvService service;
    const QString serial = QStringLiteral("000505");
    const QString order = QStringLiteral("450032383");
    std::vector<double> raw, filesystem, direct, awaited;
    qsizetype listed = 0, found = 0, ignored = 0;
    for (int round = 0; round <= rounds; ++round) {
        double r = timeMs([&] { return rawListing(folder.path()); }, listed);
        double f = timeMs([&] { return filesystemListing(folder.path()); }, ignored);
        double d = timeMs([&] { return ReportFiles::findMatching(folder.path(), serial, order).size(); }, found);
        double a = timeMs(
            [&] { return QCoro::waitFor(service.findMatchingCsvFiles(folder.path(), serial, order)).size(); }, found);
        if (round == 0)
            continue; // warm-up: the folder is now in the cache
        raw.push_back(r);
        filesystem.push_back(f);
        direct.push_back(d);
        awaited.push_back(a);
    }

    const double baseline = medianMs(raw);
    std::printf("entries read: %lld, matching reports: %lld (median of %d rounds)\n", qlonglong(listed),
                qlonglong(found), rounds);
    std::printf("  raw directory read (baseline)       %8.2f ms\n", baseline);
    std::printf("  std::filesystem::directory_iterator %8.2f ms  %.2fx\n", medianMs(filesystem),
                medianMs(filesystem) / baseline);
    std::printf("  lookup on the calling thread        %8.2f ms  %.2fx\n", medianMs(direct),
                medianMs(direct) / baseline);
    std::printf("  findMatchingCsvFiles, awaited       %8.2f ms  %.2fx\n", medianMs(awaited),
                medianMs(awaited) / baseline);
    return 0;
}
