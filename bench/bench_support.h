#pragma once

// Shared pieces of the benchmarks: a large report folder, a raw listing of it as
// the baseline, and medians.

#include "scanlog/log_entry.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#ifndef Q_OS_WIN
#include <dirent.h>
#endif

namespace bench {

inline double medianMs(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

inline double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// A report folder as a busy station has it: most names carry the extension and the
// word, some are backups, some failed; the names of `matching` reports hold serial
// 000505 and order 450032383.
inline void fillReportFolder(const QString &path, int fileCount, int matching = 3)
{
    const int stride = fileCount / matching;
    for (int i = 0; i < fileCount; ++i) {
        QString name;
        if (i % stride == 7)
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

// The same folder with its matching reports holding `label` where a report of that unit has
// it: every scan of `label` there passes.
inline void fillReportFolderFor(const QString &label, const QString &path, int fileCount)
{
    QDir().mkpath(path);
    fillReportFolder(path, fileCount);
    for (const QString &name : QDir(path).entryList({QStringLiteral("*000505_450032383_PASS*")}, QDir::Files)) {
        QFile report(path + u'/' + name);
        if (!report.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(name));
        report.write("Report\nStation\n000505\n450032383\n" + label.toUtf8() + "\n");
    }
}

// The baseline: the platform's plain directory read, names only.
inline qsizetype rawListing(const QString &path)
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

// A log entry as a station writes them; every fifth is a failed check that
// records the start of its report.
inline LogEntry sampleEntry(int number)
{
    const QString label = QStringLiteral("OV23%1-C;9030-330-023;25/03;%2;450032383;100024860")
                              .arg(number % 10000, 4, 10, QChar(u'0'))
                              .arg(number, 6, 10, QChar(u'0'));
    const LocalTimestamp at(QDate(2024, 3, 5), QTime(8, 0).addSecs(number * 7), number % 1000);
    if (number % 5 == 0)
        return LogEntry(label,
                        QStringLiteral("Prüfbericht;Größe;\"Ω\"\nSeriennummer;%1\nAuftrag;450032383\n...").arg(number),
                        false, at);
    return LogEntry(label, label, true, at);
}

} // namespace bench
