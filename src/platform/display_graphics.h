#pragma once

// How the window system draws. Where OpenGL is rasterized on the processor (an X server
// without direct rendering, such as Xvfb, a VNC or remote desktop, a PC without a graphics
// driver), Qt Quick's OpenGL renderer redraws the whole window on the processor for every
// frame, the caret's blink included, and a busy screen costs several times an empty one; Qt
// Quick's software renderer repaints only what changed.
namespace DisplayGraphics {

// Whether OpenGL on this display would be rasterized on the processor. Asks the X server
// whether it offers direct rendering (DRI2 or DRI3); false on any other window system.
bool rasterizedInSoftware();

// Chooses Qt Quick's software renderer where OpenGL would be rasterized on the processor,
// unless QT_QUICK_BACKEND or QSG_RHI_BACKEND names a renderer. Before the first window.
void chooseRenderer();

} // namespace DisplayGraphics
