#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The languages the selector offers, in menu order, each in its own name.
class LanguageSelectorModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {code, name, flagImage} of a supported language.
    Q_INVOKABLE static QVariantMap option(const QString &code);
    // The menu rows, each {code, name, flagImage, active}; exactly the active language is marked.
    Q_INVOKABLE static QVariantList items(const QString &activeCode);
};
