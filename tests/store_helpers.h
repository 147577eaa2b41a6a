#pragma once

#include "services/log_service.h"
#include "services/settings_store.h"

#include <QString>

#include <optional>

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
