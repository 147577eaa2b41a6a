/*
 * Decides before the first window whether Qt Quick should draw with its software renderer.
 * chooseRenderer() gives way to an explicit choice in the environment, then asks
 * rasterizedInSoftware(), which looks at Mesa's override variable first and at the X server's
 * extensions last.
 */
#include "platform/display_graphics.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#ifdef OSTREVAN_XCB
#include <xcb/xcb.h>
#endif

namespace DisplayGraphics {

namespace {

#ifdef OSTREVAN_XCB
bool offers(xcb_connection_t *connection, const char *extension)
{
    const xcb_query_extension_cookie_t cookie = xcb_query_extension(connection, uint16_t(qstrlen(extension)), extension);
    xcb_query_extension_reply_t *reply = xcb_query_extension_reply(connection, cookie, nullptr);
    // No reply counts as an extension that is not offered.
    const bool present = reply && reply->present;
    // The caller owns an xcb reply and releases it with free(), which accepts null.
    free(reply);
    return present;
}
#endif

} // namespace

bool rasterizedInSoftware()
{
    const QByteArray forced = qgetenv("LIBGL_ALWAYS_SOFTWARE");
    if (!forced.isEmpty() && forced != "0")
        return true;
#ifdef OSTREVAN_XCB
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // On another window system, such as Wayland, there is no X11 interface to ask.
    if (!x11 || !x11->connection())
        return false;
    // NVIDIA's own driver renders directly without either extension.
    if (QFileInfo::exists(QStringLiteral("/dev/nvidiactl")))
        return false;
    return !offers(x11->connection(), "DRI3") && !offers(x11->connection(), "DRI2");
#else
    return false;
#endif
}

void chooseRenderer()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    if (rasterizedInSoftware())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace DisplayGraphics
