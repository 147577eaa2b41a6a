/*
 * Moves this object's event filter from the old window to the new one, then calls watching() and
 * emits windowChanged(), also for null.
 */
#include "scan/window_key_filter.h"

WindowKeyFilter::~WindowKeyFilter()
{
    if (_window)
        _window->removeEventFilter(this);
}

void WindowKeyFilter::setWindow(QQuickWindow *window)
{
    if (window == _window)
        return;
    if (_window)
        _window->removeEventFilter(this);
    _window = window;
    _watched = window;
    if (_window)
        _window->installEventFilter(this);
    watching();
    emit windowChanged();
}
