#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A modal dialog as a screen's state sees it: open() asks the view to show the
// dialog and completes when the view reports how it was closed. The view (QML)
// owns the dialog itself; tests answer in its place. Nothing else touches dialogs.
class DialogChannel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen state")

public:
    using QObject::QObject;

    // The value the dialog closed with, or nothing when it was dismissed.
    QCoro::Task<std::optional<QVariant>> open(QVariant argument = {})
    {
        emit openRequested(argument);
        const auto [accepted, value] = co_await qCoro(this, &DialogChannel::closed);
        co_return accepted ? std::optional<QVariant>(value) : std::nullopt;
    }

    Q_INVOKABLE void accept(const QVariant &value = {}) { emit closed(true, value); }
    Q_INVOKABLE void reject() { emit closed(false, {}); }

signals:
    void openRequested(const QVariant &argument);
    void closed(bool accepted, const QVariant &value);
};
