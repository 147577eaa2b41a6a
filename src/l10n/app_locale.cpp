/*
 * Turns locale names into a language code the application has texts for. Names are split into
 * subtags, deprecated codes are mapped to their current ones, and resolveLanguage() looks the
 * result up in the supported list, whose first entry is the fallback.
 */
#include "l10n/app_locale.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace {

struct Replacement
{
    const char16_t *deprecated;
    const char16_t *preferred;
};

// Generated from the IANA Language Subtag Registry by scripts/gen-language-subtags.mjs.
constexpr Replacement kReplacements[] = {
#include "l10n/deprecated_language_subtags.inc"
};

} // namespace

AppLocale AppLocale::fromName(const QString &name)
{
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    const QStringList parts = name.split(separators, Qt::SkipEmptyParts);
    AppLocale locale;
    if (!parts.isEmpty())
        locale.languageCode = parts.first();
    // Starts after the language, which has two letters itself and would pass for a country. In
    // "zh-Hant-TW", "Hant" fits neither length and "TW" is taken.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        // A country is two letters or three digits; a script is four letters.
        if (parts[i].size() == 2 || (parts[i].size() == 3 && parts[i].front().isDigit())) {
            locale.countryCode = parts[i];
            break;
        }
    }
    return locale;
}

QString AppLocale::toString() const
{
    return countryCode.isEmpty() ? languageCode : languageCode + QLatin1Char('_') + countryCode;
}

QString canonicalLanguageCode(const QString &languageCode)
{
    const QString code = languageCode.toLower();
    // The code is already in lower case, so the table's entries must be too.
    const auto found = std::find_if(std::begin(kReplacements), std::end(kReplacements),
                                    [&](const Replacement &r) { return code == QStringView(r.deprecated); });
    return found == std::end(kReplacements) ? code : QString::fromUtf16(found->preferred);
}

const QStringList &supportedLanguageCodes()
{
    static const QStringList codes{QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("ro")};
    return codes;
}

QString resolveLanguage(const std::optional<AppLocale> &chosen, const QStringList &systemLanguages)
{
    const QStringList &supported = supportedLanguageCodes();
    if (chosen) {
        const QString code = canonicalLanguageCode(chosen->languageCode);
        // An unsupported choice does not fall back on the system's languages: "fr" chosen on an
        // English system gives "de".
        return supported.contains(code) ? code : supported.first();
    }
    for (const QString &name : systemLanguages) {
        // The system's order decides: "fr-FR", "en-US" gives "en".
        const QString code = canonicalLanguageCode(AppLocale::fromName(name).languageCode);
        if (supported.contains(code))
            return code;
    }
    return supported.first();
}
