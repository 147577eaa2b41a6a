#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Sees the key events of one window before its controls do; subclasses decide what to
// make of them in eventFilter().
class WindowKeyFilter : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    using QObject::QObject;
    ~WindowKeyFilter() override;

    QQuickWindow *window() const { return _window; }
    void setWindow(QQuickWindow *window);

signals:
    void windowChanged();

protected:
    // Called once the filter watches a new window.
    virtual void watching() {}
    // Whether an event's receiver is the watched window. Compared as a plain object: a window
    // that is being destroyed still sends events, and is no QQuickWindow any more by then.
    bool watches(const QObject *receiver) const { return receiver && receiver == _watched.data(); }

private:
    QPointer<QQuickWindow> _window;
    QPointer<QObject> _watched;
};
