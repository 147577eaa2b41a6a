#pragma once

#include <QString>

// The system clipboard as the screens use it: plain text in, nothing out.
// Tests put a fake in its place.
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;

    // The desktop's clipboard; needs a running QGuiApplication.
    static Clipboard &system();
};
