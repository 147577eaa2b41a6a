/*
 * Checks stored setting texts against what the parts that use them would accept, and words what it
 * finds for the administrator's page. find() passes the plant store's text to plantStoreProblem()
 * and the other checked keys to replacement(), so a key yields at most one Problem; text() turns
 * that into a line. The stored texts are only read, not corrected.
 */
#include "admin/stored_value_problems.h"

#include "core/app_error.h"
#include "l10n/app_localizations.h"
#include "record/plant_connection.h"
#include "record/plant_store.h"
#include "record/record_settings.h"
#include "shift/shift_counts.h"
#include "sound/sound_cues.h"

#include <exception>

namespace StoredValueProblems {

namespace {

using Kind = Problem::Kind;

// Gives both the accepted spelling and the text reported. The match is exact, so "False", or
// "false" with a trailing space, is reported as replaced by "true".
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// What the part that reads `key` uses of `stored`; nothing when it uses the text as it stands.
std::optional<QString> replacement(const QString &key, const QString &stored)
{
    if (key == ShiftCounts::shiftStartsKey) {
        if (ShiftCounts::parseShiftStarts(stored).isEmpty())
            return ShiftCounts::shiftStartsText(ShiftCounts::defaultShiftStarts());
    } else if (key == SoundCues::enabledKey) {
        // Anything but "false" leaves the sounds on.
        if (stored != boolText(true) && stored != boolText(false))
            return boolText(true);
    } else if (key == SoundCues::volumeKey) {
        const std::optional<int> volume = SoundCues::usableVolume(stored);
        if (!volume)
            return QString::number(SoundCues::defaultVolumePercent);
        // A stored "150" kept at 100 differs from 150, so "100" is reported; "40" gives 40 on both
        // sides and passes.
        if (*volume != stored.toInt())
            return QString::number(*volume); // kept within 0 to 100
    } else if (key == RecordSettings::retentionDaysKey) {
        if (!RecordSettings::usableRetentionDays(stored))
            return QString::number(RecordSettings::defaultRetentionDays);
    }
    // Also reached for a key without a branch above, so a key added to checkedKeys() needs one or
    // its problems go unnoticed.
    return std::nullopt;
}

std::optional<Problem> plantStoreProblem(const QString &stored)
{
    try {
        // Called only for its exception; the result is dropped. The encryption question comes
        // second, so a refused text is not also reported as unencrypted.
        PlantConnection::connectOptions(stored);
        if (PlantConnection::allowsPlainText(stored))
            return Problem{Kind::Unencrypted, PlantStore::plantStoreKey, stored, {}, {}};
    } catch (...) {
        return Problem{Kind::Refused, PlantStore::plantStoreKey, stored, {}, errorText(std::current_exception())};
    }
    return std::nullopt;
}

} // namespace

QStringList checkedKeys()
{
    return {ShiftCounts::shiftStartsKey, SoundCues::enabledKey, SoundCues::volumeKey, RecordSettings::retentionDaysKey,
            PlantStore::plantStoreKey};
}

QList<Problem> find(const QHash<QString, QString> &stored)
{
    QList<Problem> problems;
    for (const QString &key : checkedKeys()) {
        const auto it = stored.constFind(key);
        if (it == stored.cend() || it->trimmed().isEmpty())
            continue;
        if (key == PlantStore::plantStoreKey) {
            if (const std::optional<Problem> problem = plantStoreProblem(*it))
                problems.append(*problem);
        } else if (const std::optional<QString> used = replacement(key, *it)) {
            problems.append({Kind::Unusable, key, *it, *used, {}});
        }
    }
    return problems;
}

QString text(const AppLocalizations &texts, const Problem &problem)
{
    // The key and its text as the settings file holds them: what the administrator looks for.
    const QString setting = problem.key + QStringLiteral(" = \"") + problem.stored + u'"';
    // There is no default, so a Kind added but not handled here would end in the unencrypted
    // wording below.
    switch (problem.kind) {
    case Kind::Unusable:
        return texts.storedValueUnusable(setting, problem.used);
    case Kind::Refused:
        return texts.storedValueRefused(setting, problem.reason);
    case Kind::Unencrypted:
        break;
    }
    return texts.plantStoreUnencrypted(setting);
}

} // namespace StoredValueProblems
