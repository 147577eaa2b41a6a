/*
 * Provides the process-wide clipboard object, created on first use, which forwards text to Qt's
 * clipboard in its ordinary mode, not the mouse selection.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

class SystemClipboard final : public Clipboard
{
public:
    void setText(const QString &text) override { QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard); }
};

} // namespace

Clipboard &Clipboard::system()
{
    static SystemClipboard clipboard;
    return clipboard;
}
