#!/usr/bin/env python3
"""Writes the bundled icon font, src/ui/fonts/OstrevanIcons-Regular.ttf, from Material Icons.

The glyphs are Debian's MaterialIcons-Regular.ttf (fonts-material-design-icons-iconfont)
unchanged; only the font's names are the application's own ("Ostrevan Icons"). Under its
own family the views always draw with the copy in the executable: under "Material Icons",
a system with Debian's package would be given one of the package's files instead, and the
one font matching takes there is the WOFF2, which FreeType unpacks at every start.

Needs fontTools (Debian: python3-fonttools).
"""
import pathlib
import sys

from fontTools.ttLib import TTFont

SOURCE = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                      "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf")
TARGET = pathlib.Path(__file__).resolve().parent.parent / "src/ui/fonts/OstrevanIcons-Regular.ttf"

FAMILY = "Ostrevan Icons"
NAMES = {
    1: FAMILY,  # family
    3: FAMILY + " Regular",  # unique identifier
    4: FAMILY,  # full name
    6: "OstrevanIcons-Regular",  # PostScript name
}

# Only the name table is rebuilt: every other table is copied byte for byte.
font = TTFont(str(SOURCE), lazy=True, recalcBBoxes=False, recalcTimestamp=False)
for record in font["name"].names:
    if record.nameID in NAMES:
        record.string = NAMES[record.nameID]
font.save(str(TARGET))
print(f"{TARGET}: {FAMILY} from {SOURCE}")
