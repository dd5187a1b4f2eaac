#pragma once
// Fonts sized by their character cell: a height given in pixels for a whole line of text
// (ascent + descent), as the program's settings and layouts give it, not an em size.
#include <QFont>

// `font` (family, weight, style as given) at the largest pixel size whose line height fits
// `cellHeight` pixels, so that the line is exactly that tall whenever a size gives it;
// size 1 when none fits.
QFont fitFontToCell(QFont font, int cellHeight);

// A font of `family` whose cell (ascent + descent) is at most `cellHeight` pixels: what a
// positive font height asks for.
QFont fontForCellHeight(const QString& family, int cellHeight, bool bold, bool italic);
