/*
 * Creates the catalogue for a locale from its language alone; the country plays no part. The
 * delegate's load() and isSupported() both replace deprecated codes first, so "mo" counts as
 * supported and gets the Romanian catalogue.
 */
#include "l10n/app_localizations.h"

#include "l10n/app_localizations_de.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_ro.h"
#include "core/app_error.h"

const AppLocalizationsDelegate AppLocalizations::delegate;

bool AppLocalizationsDelegate::isSupported(const AppLocale &locale) const
{
    return supportedLanguageCodes().contains(canonicalLanguageCode(locale.languageCode));
}

std::unique_ptr<AppLocalizations> AppLocalizationsDelegate::load(const AppLocale &locale) const
{
    return lookupAppLocalizations(locale);
}

bool AppLocalizationsDelegate::shouldReload(const AppLocalizationsDelegate &) const
{
    return false;
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const AppLocale &locale)
{
    const QString code = canonicalLanguageCode(locale.languageCode);
    // These codes must match supportedLanguageCodes(): a language added only there would pass
    // isSupported() and still end in the throw below.
    if (code == QLatin1String("de"))
        return std::make_unique<AppLocalizationsDe>();
    if (code == QLatin1String("en"))
        return std::make_unique<AppLocalizationsEn>();
    if (code == QLatin1String("ro"))
        return std::make_unique<AppLocalizationsRo>();
    // The message names the locale as it was passed in, not its canonical code.
    throw AppError(QStringLiteral("Error"),
                   QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"") +
                       locale.toString() +
                       QStringLiteral("\". Please report this problem together with the settings "
                                      "that were used to generate the message catalogue."));
}
