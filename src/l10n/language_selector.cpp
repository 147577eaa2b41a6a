/*
 * Serves a fixed table of three languages to QML as maps, either one entry or the whole menu. Both
 * lookups pass the given code through canonicalLanguageCode and then compare the result exactly
 * with the table's codes. No selection is stored between calls, so the caller supplies the active
 * code each time.
 */
#include "l10n/language_selector.h"

#include "l10n/app_locale.h"

namespace {

struct LanguageOption
{
    QString code;
    QString name;
    // A bundled image (src/l10n/flags, scripts/gen-flag-images.py): Windows has no flag emoji.
    QString flagImage;
};

const QList<LanguageOption> &options()
{
    static const QList<LanguageOption> table{
        {QStringLiteral("de"), QStringLiteral("Deutsch"), QStringLiteral("qrc:/flags/de.png")},
        {QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("qrc:/flags/en.png")},
        {QStringLiteral("ro"), QStringLiteral("Rom\u00E2n\u0103"), QStringLiteral("qrc:/flags/ro.png")},
    };
    return table;
}

QVariantMap toMap(const LanguageOption &option, bool active)
{
    return {{QStringLiteral("code"), option.code},
            {QStringLiteral("name"), option.name},
            {QStringLiteral("flagImage"), option.flagImage},
            {QStringLiteral("active"), active}};
}

} // namespace

QVariantMap LanguageSelectorModel::option(const QString &code)
{
    const QString canonical = canonicalLanguageCode(code);
    for (const LanguageOption &option : options())
        if (option.code == canonical)
            return toMap(option, true);
    // A code that matches no row yields the first one, German, so the caller still gets a full
    // map.
    return toMap(options().first(), true);
}

QVariantList LanguageSelectorModel::items(const QString &activeCode)
{
    const QString canonical = canonicalLanguageCode(activeCode);
    QVariantList rows;
    // An unmatched code leaves every row inactive here, although option() would answer it with
    // German.
    for (const LanguageOption &option : options())
        rows.append(toMap(option, option.code == canonical));
    return rows;
}
