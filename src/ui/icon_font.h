#pragma once

// Loads the icon font the views draw their icons with ("Material Icons") from the
// application's resources, so that no station needs it installed: Windows has none, and
// without it every icon would show as its ligature word ("history").
namespace IconFont {

// Call once, after the application object exists. False when the font could not be loaded.
bool load();

} // namespace IconFont
