#pragma once

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Where the toolkit's own file and folder dialogs are: Qt 6.8 on Windows shows them in
// windows of their own (popup windows), Qt 6.4 inside the application's window. On the
// windows platform they are the system's own dialogs, which no test can answer.

inline bool systemDrawsTheDialogs()
{
    return QGuiApplication::platformName() == QLatin1String("windows");
}

// The window that has the keys: an open dialog's own, or the main one.
inline QWindow *keyWindow(QWindow *main)
{
    QWindow *focus = QGuiApplication::focusWindow();
    return focus && focus->isVisible() ? focus : main;
}

// The visible items of every shown window, the main window's first.
inline QList<QQuickItem *> itemsOfShownWindows(QQuickWindow *main)
{
    QList<QQuickItem *> items{main->contentItem()};
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (auto *quick = qobject_cast<QQuickWindow *>(window); quick && quick != main && quick->isVisible())
            items << quick->contentItem();
    QList<QQuickItem *> all;
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeFirst();
        if (!item->isVisible())
            continue;
        all << item;
        items << item->childItems();
    }
    return all;
}

inline void clickInItsWindow(QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
}

// Once a dialog's own window has closed, a desktop makes the window under it active again;
// the offscreen platform has no desktop, so the test does it.
inline void activateAfterDialog(QQuickWindow *main)
{
    if (QGuiApplication::focusWindow() != main) {
        main->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(main));
    }
}
