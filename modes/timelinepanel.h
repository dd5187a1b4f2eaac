#pragma once
// Time-line panel: colour bands from blue (past) through white (now) to red (future) along
// two opposite edges, with the words for before, now and after, and between them a
// see-through strip crossed by the time arrow and the tick of the present.
#include "modes/gradientpainter.h"
#include "modes/modepanel.h"

#include <array>

namespace timeline
{
constexpr QColor BLUE(0, 0, 255);
constexpr QColor WHITE(255, 255, 255);
constexpr QColor RED(255, 0, 0);

struct Band {
    QRect rect;
    QColor start, end;
};
// The four bands in painting order; each reaches 2 pixels past the panel edges it touches.
std::array<Band, 4> bands(bool vertical, int W, int H);

struct Cell {
    QRect cell;
    QString word;
    Qt::Alignment align; // in its cell; a word is one line
};
// The six words in drawing order, with their cells and alignments.
std::array<Cell, 6> cells(bool vertical, int W, int H);
// Top-left point of a single-line word of extent (cx, cy) aligned in a cell.
QPoint wordOrigin(const QRect& cell, Qt::Alignment align, int cx, int cy);
} // namespace timeline

class TimelinePanel : public ModePanel
{
    Q_OBJECT
public:
    explicit TimelinePanel(Settings& settings, QWidget* parent = nullptr);

protected:
    void buildScene(Scene& scene, const Look& look) override;
};
