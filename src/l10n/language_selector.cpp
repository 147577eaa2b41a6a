/*
 * Turns a fixed table of languages into maps that QML can read. Both public methods first bring
 * the given code to its canonical form and then compare it with the table, so callers need not
 * normalize it themselves.
 */
#include "l10n/language_selector.h"

#include "l10n/app_locale.h"

namespace {

struct LanguageOption
{
    QString code;
    QString name;
    QString flag;
};

const QList<LanguageOption> &options()
{
    // The order here is the menu order, and the first row is also what option() falls back to.
    // Each flag is a pair of regional-indicator characters.
    static const QList<LanguageOption> table{
        {QStringLiteral("de"), QStringLiteral("Deutsch"), QStringLiteral("\U0001F1E9\U0001F1EA")},
        {QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("\U0001F1EC\U0001F1E7")},
        {QStringLiteral("ro"), QStringLiteral("Rom\u00E2n\u0103"), QStringLiteral("\U0001F1F7\U0001F1F4")},
    };
    return table;
}

QVariantMap toMap(const LanguageOption &option, bool active)
{
    return {{QStringLiteral("code"), option.code},
            {QStringLiteral("name"), option.name},
            {QStringLiteral("flag"), option.flag},
            {QStringLiteral("active"), active}};
}

} // namespace

QVariantMap LanguageSelectorModel::option(const QString &code)
{
    const QString canonical = canonicalLanguageCode(code);
    for (const LanguageOption &option : options())
        if (option.code == canonical)
            return toMap(option, true);
    // A code without a row gets the first one, German, so the caller still receives a filled map.
    return toMap(options().first(), true);
}

QVariantList LanguageSelectorModel::items(const QString &activeCode)
{
    const QString canonical = canonicalLanguageCode(activeCode);
    QVariantList rows;
    for (const LanguageOption &option : options())
        rows.append(toMap(option, option.code == canonical));
    return rows;
}
