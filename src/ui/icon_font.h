#pragma once

// Loads the icon font the views draw their icons with ("Ostrevan Icons": the glyphs of
// Material Icons under the application's own name, scripts/gen-icon-font.py) from the
// application's resources, so that no station needs it installed: Windows has none, and
// without it every icon would show as its ligature word ("history"). Under its own name no
// system's copy of Material Icons is drawn instead.
namespace IconFont {

// Call once, after the application object exists. False when the font could not be loaded.
bool load();

} // namespace IconFont
