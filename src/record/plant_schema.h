#pragma once

#include <QString>
#include <QStringList>

// The plant's tables as docs/plant-store.sql makes them. That file is the one source: an
// administrator may run it alone, and the stations carry it compiled in and run its statements
// themselves, in their own transaction.
struct PlantSchema
{
    // The table that says which version the database is at.
    static inline const QString versionTable = QStringLiteral("ostrevan_schema_version");

    // The script compiled into the application.
    static const PlantSchema &bundled();
    // Splits a script of statements ended by ";", with "--" comments (never inside a quoted
    // text: the script has none there). Throws AppError when the script lacks its lock or its
    // version.
    static PlantSchema parse(const QString &script);

    // The advisory lock that makes stations take turns; the first statement of a migration.
    QString lockStatement;
    // Every other statement, in order, without the script's own BEGIN and COMMIT.
    QStringList statements;
    // The version the script brings the database to.
    int version = 0;
};
