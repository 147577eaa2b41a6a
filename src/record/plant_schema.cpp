/*
 * Cuts the SQL script into single statements for PlantStore::ensureSchema, which takes the lock,
 * compares versions and runs the statements only on an older database.
 */
#include "record/plant_schema.h"

#include "core/app_error.h"

#include <QFile>
#include <QRegularExpression>

// Parsed on the first call and shared from then on; a missing resource ends the application.
const PlantSchema &PlantSchema::bundled()
{
    static const PlantSchema schema = [] {
        QFile file(QStringLiteral(":/record/plant-store.sql"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The plant's schema is missing from the resources");
        return parse(QString::fromUtf8(file.readAll()));
    }();
    return schema;
}

PlantSchema PlantSchema::parse(const QString &script)
{
    static const QRegularExpression comment(QStringLiteral("--[^\n]*"));
    static const QRegularExpression transactionStep(QStringLiteral("^(BEGIN|COMMIT)$"),
                                                    QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lock(QStringLiteral("^SELECT\\s+pg_advisory_xact_lock\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression versionInsert(QStringLiteral("^INSERT\\s+INTO\\s+%1\\s*\\(\\s*version\\s*\\)\\s*VALUES\\s*"
                                                          "\\(\\s*(\\d+)\\s*\\)")
                                               .arg(versionTable),
                                           QRegularExpression::CaseInsensitiveOption);
    PlantSchema schema;
    QString text = script;
    // Comments go before the split, as a ";" inside one would cut a statement in two.
    text.remove(comment);
    for (const QString &part : text.split(u';')) {
        const QString statement = part.trimmed();
        // The caller holds the transaction: a COMMIT from the script would end it early and
        // release the advisory lock with it.
        if (statement.isEmpty() || transactionStep.match(statement).hasMatch())
            continue;
        if (lock.match(statement).hasMatch()) {
            schema.lockStatement = statement;
            continue;
        }
        // The highest version wins: inserts of 1 and then 2 give 2. Each INSERT is read for its
        // first value only, and still runs as a statement.
        if (const QRegularExpressionMatch inserted = versionInsert.match(statement); inserted.hasMatch())
            schema.version = std::max(schema.version, inserted.captured(1).toInt());
        schema.statements.append(statement);
    }
    if (schema.lockStatement.isEmpty() || schema.version <= 0)
        throw serviceException(QStringLiteral("The plant's schema script has no advisory lock or no version"));
    return schema;
}
