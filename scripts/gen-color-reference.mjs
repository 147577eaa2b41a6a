// Writes the reference colours that tests/tst_color_scheme.cpp checks
// src/app/color_scheme.cpp against: the tonal-spot dynamic scheme (contrast 0)
// of @material/material-color-utilities for a few seed colours, light and dark.
//
// Usage (installs nothing into the repository; 0.4.0's imports fail under Node 20):
//   cd $(mktemp -d) && npm install @material/material-color-utilities@0.3.0 \
//     && node /work/main/scripts/gen-color-reference.mjs \
//        > /work/main/tests/data/color_scheme_reference.json
//
// The package is resolved from the current directory, not from this script's.

import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const require = createRequire(pathToFileURL(`${process.cwd()}/`));
const { Hct, MaterialDynamicColors, SchemeTonalSpot } =
    await import(pathToFileURL(require.resolve('@material/material-color-utilities')));

// Blue (the app's default), Material baseline purple, pure red and green (hues
// that push the solver to the gamut edge) and black (zero chroma).
const SEEDS = [0xFF2196F3, 0xFF6750A4, 0xFFFF0000, 0xFF00FF00, 0xFF000000];

// Same order as the fields of ColorScheme.
const ROLES = [
  'primary', 'onPrimary', 'primaryContainer', 'onPrimaryContainer', 'inversePrimary',
  'secondary', 'onSecondary', 'secondaryContainer', 'onSecondaryContainer',
  'tertiary', 'onTertiary', 'tertiaryContainer', 'onTertiaryContainer',
  'error', 'onError', 'errorContainer', 'onErrorContainer',
  'background', 'onBackground', 'surface', 'onSurface', 'surfaceVariant', 'onSurfaceVariant',
  'surfaceDim', 'surfaceBright', 'surfaceContainerLowest', 'surfaceContainerLow',
  'surfaceContainer', 'surfaceContainerHigh', 'surfaceContainerHighest',
  'inverseSurface', 'inverseOnSurface', 'outline', 'outlineVariant', 'shadow', 'scrim',
  'surfaceTint',
];

const hex = (argb) => '#' + (argb >>> 0).toString(16).padStart(8, '0');

const schemes = [];
for (const seed of SEEDS) {
  for (const dark of [false, true]) {
    const scheme = new SchemeTonalSpot(Hct.fromInt(seed), dark, 0.0);
    const colors = {};
    for (const role of ROLES) {
      colors[role] = hex(MaterialDynamicColors[role].getArgb(scheme));
    }
    schemes.push({ seed: hex(seed), dark, colors });
  }
}

process.stdout.write(JSON.stringify({
  generator: '@material/material-color-utilities@0.3.0 SchemeTonalSpot, contrast 0',
  schemes,
}, null, 2) + '\n');
