#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class AppLocalizations;

// The stored values that the station does not use as they stand. A running part that meets
// a value it cannot use falls back to its default and goes on, so that a slip in the file
// never stops a station; the administrator's page names each such value, so that the
// fall-back is never silent. A plant store that lets the record travel unencrypted is named
// too. A value that is missing or blank is not set, and uses the default without a word.
namespace StoredValueProblems {

struct Problem
{
    enum class Kind {
        Unusable, // `used` stands in its place
        Refused, // the plant store refuses it, for `reason` (the application's own words)
        Unencrypted, // the plant store accepts it, but without encryption
    };
    Kind kind = Kind::Unusable;
    QString key;
    QString stored;
    QString used;
    QString reason;

    bool operator==(const Problem &) const = default;
};

// The keys whose stored texts are judged.
QStringList checkedKeys();
// The problems of the stored texts, by key (a key without a text is not stored), in the
// order of checkedKeys().
QList<Problem> find(const QHash<QString, QString> &stored);
// One line for the page, in the catalogue's language.
QString text(const AppLocalizations &texts, const Problem &problem);

} // namespace StoredValueProblems
