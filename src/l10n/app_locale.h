#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A locale as the application sees it: a language subtag and, optionally, a
// country. Kept apart from QLocale, which cannot hold deprecated subtags such as "mo".
struct AppLocale
{
    QString languageCode;
    QString countryCode;

    // Parses "de", "de_AT", "de-AT" or "zh-Hant-TW" (the script is ignored).
    static AppLocale fromName(const QString &name);
    // Subtags joined by "_", for example "fr_FR".
    QString toString() const;
    bool operator==(const AppLocale &) const = default;
};

// The language subtag with a deprecated subtag replaced by its current one
// ("mo" becomes "ro", "iw" becomes "he"); every other subtag is kept as it is.
QString canonicalLanguageCode(const QString &languageCode);

// The supported languages, in order of preference when nothing else decides.
const QStringList &supportedLanguageCodes();

// The active language: the chosen locale when it is supported, otherwise German;
// without a choice, the first of the system's preferred languages that is
// supported, otherwise German.
QString resolveLanguage(const std::optional<AppLocale> &chosen, const QStringList &systemLanguages);
