#include "core/fontfit.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

QFont fitFontToCell(QFont f, int cellHeight)
{
    const int cell = std::max(1, cellHeight);
    // Every size tried loads a face (and asks the font configuration how to render it), so
    // as few are tried as can be: line heights grow in proportion to the size within a
    // pixel, and most faces' line is about 7/6 of their size, so the first guess is usually
    // the answer and the second proves it.
    int fits = 0, tooBig = cell + 1; // sizes known to fit and not to; none below 1
    int px = std::clamp(int((qint64(cell) * 6 + 3) / 7), 1, cell);
    while (tooBig - fits > 1) {
        f.setPixelSize(px);
        const int line = QFontMetrics(f).height();
        if (line <= cell)
            fits = px;
        else
            tooBig = px;
        if (tooBig - fits <= 1) break;
        const double scaled = std::round(double(px) * cell / std::max(1, line));
        px = int(std::clamp(scaled, double(fits + 1), double(tooBig - 1)));
    }
    f.setPixelSize(std::max(1, fits));
    return f;
}

QFont fontForCellHeight(const QString& family, int cellHeight, bool bold, bool italic)
{
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    f.setBold(bold);
    f.setItalic(italic);
    return fitFontToCell(f, cellHeight);
}
