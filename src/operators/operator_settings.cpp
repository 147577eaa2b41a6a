/*
 * Turns four stored texts into the plant's operator settings and reads operator IDs out of badge
 * texts. load() fetches the texts in one store call and converts them one by one, so a missing or
 * malformed value switches off just its own feature. The PIN list passes through parsePins() on
 * the way in, and formatPins() writes the same line format back.
 */
#include "operators/operator_settings.h"

#include "settings/settings_store.h"

#include <QList>
#include <QStringList>

#include <optional>

QCoro::Task<OperatorSettings> OperatorSettings::load(SettingsStore &store)
{
    // The order here is the index below: 0 prefix, 1 PINs, 2 minutes, 3 required.
    QFuture<QList<std::optional<QString>>> reading = store.run([](SettingsAccess &access) {
        return QList<std::optional<QString>>{access.read(badgePrefixKey), access.read(pinsKey),
                                             access.read(idleMinutesKey), access.read(requiredKey)};
    });
    const QList<std::optional<QString>> stored = co_await reading;
    OperatorSettings settings;
    // Spaces around a prefix are nobody's intent and no scanner sends them: they would make
    // every badge an unknown label.
    settings.badgePrefix = stored[0].value_or(QString()).trimmed();
    settings.pins = parsePins(stored[1].value_or(QString()));
    bool isNumber = false;
    const int minutes = stored[2].value_or(QString()).trimmed().toInt(&isNumber);
    // "15" gives 15; "-5", "1.5" and a blank text give 0.
    settings.idleMinutes = isNumber && minutes > 0 ? minutes : 0;
    settings.required = stored[3].value_or(QString()).trimmed() == QLatin1String("true");
    co_return settings;
}

QMap<QString, QString> OperatorSettings::parsePins(const QString &text)
{
    QMap<QString, QString> pins;
    for (const QString &line : text.split(u'\n')) {
        // The first equals sign splits: "12=ab=c" gives ID "12" and hash "ab=c".
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString id = line.left(equals).trimmed();
        const QString hash = line.mid(equals + 1).trimmed();
        if (!id.isEmpty() && !hash.isEmpty())
            pins.insert(id, hash);
    }
    return pins;
}

QString OperatorSettings::formatPins(const QMap<QString, QString> &pins)
{
    QStringList lines;
    for (auto it = pins.cbegin(); it != pins.cend(); ++it)
        lines.append(it.key() + u'=' + it.value());
    return lines.join(u'\n');
}

QString OperatorSettings::badgeOperator(const QString &text) const
{
    if (badgePrefix.isEmpty() || !text.startsWith(badgePrefix))
        return QString();
    return text.mid(badgePrefix.size()).trimmed();
}
