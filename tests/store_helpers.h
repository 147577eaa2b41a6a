#pragma once

#include "scanlog/log_service.h"
#include "settings/settings_store.h"

#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include <optional>

// A log entry told apart by its number.
inline LogEntry numberedEntry(int number)
{
    return LogEntry(QStringLiteral("label %1").arg(number), QStringLiteral("found %1").arg(number), number % 2 == 0,
                    LocalTimestamp(QDate(2024, 3, 5), QTime(8, 4, 9).addMSecs(number)));
}

// Direct access to the stored "scan_logs" text, bypassing LogService.
inline void storeRawLog(SettingsStore &store, const std::optional<QString> &text)
{
    store
        .run([text](SettingsAccess &access) {
            if (text)
                access.write(LogService::storageKey, *text);
            else
                access.remove(LogService::storageKey);
        })
        .waitForFinished();
}

inline std::optional<QString> rawLog(SettingsStore &store)
{
    return store.run([](SettingsAccess &access) { return access.read(LogService::storageKey); }).result();
}

// What a QSettings of its own makes of a settings file.
struct ParsedSettings
{
    QSettings::Status status = QSettings::AccessError;
    QVariantMap values;
};

// Reads a copy: QSettings keeps every file it has seen in a cache of the process, by path.
inline ParsedSettings parseWithQSettings(const QString &path)
{
    QTemporaryDir copyFolder;
    const QString copy = copyFolder.filePath(QStringLiteral("copy.ini"));
    ParsedSettings parsed;
    if (!QFile::copy(path, copy))
        return parsed;
    QSettings settings(copy, QSettings::IniFormat);
    for (const QString &key : settings.allKeys())
        parsed.values.insert(key, settings.value(key));
    parsed.status = settings.status();
    return parsed;
}
