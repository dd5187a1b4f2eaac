#pragma once
// Reference-axes panel: a band in the mask colour along the edges, a frame in the border
// colour, a see-through interior, two arrows with their words, and three buttons on a strip
// at the bottom that widen and narrow the band and lock it to the panel's proportions.
#include "modes/modepanel.h"
#include "widgets/picturebutton.h"

#include <QPoint>
#include <array>
#include <optional>

namespace bands
{
// Height of the button strip at the bottom of the panel.
constexpr int kStripHeight = 21;
// The panel's size before the main window lays it out: 320 x 200 dialog units.
constexpr int kInitialWidth = 480;
constexpr int kInitialHeight = 325;

// "+": m + 5, undone when it passes half the width less 17, then again when it passes
// half the height less 17 (that test sees the first one's result).
int plus(int m, int w, int h);
// "-": m - 5, never below 32.
int minus(int m);

struct Proportions {
    double widthPercent;
    double heightPercent;
};
// m as percentages of the client size; none for an empty client (the old proportions stay).
std::optional<Proportions> proportions(int m, int w, int h);
// The locked marker width for a new client size; m itself for an empty client.
int lockedWidth(int m, const Proportions& p, int cx, int cy);

// Top-left corners of the buttons +, -, Verrou in a w x h client.
std::array<QPoint, 3> buttonPositions(int w, int h);

struct Layout {
    QRect area;  // drawing area: the client less the button strip
    QRect strip; // the button strip
    QRect inner; // see-through interior, empty when the band and frame fill the area
    // Band pieces, in painting order: top right, bottom right, right, top left, bottom left,
    // left.
    std::array<QRect, 6> band;
};
Layout layout(int w, int h, int m, int t);
} // namespace bands

class AxesPanel : public ModePanel
{
    Q_OBJECT
public:
    explicit AxesPanel(Settings& settings, QWidget* parent = nullptr);

    void widen();
    void narrow();
    void toggleLock();
    void storeProportions();
    void layoutButtons();

    // Locked: the bands keep their share of the panel when it is resized.
    bool isLocked() const { return m_locked; }
    PictureButton& widerButton() { return m_widerButton; }
    PictureButton& narrowerButton() { return m_narrowerButton; }
    PictureButton& lockButton() { return m_lockButton; }

    void saveState() override;

protected:
    void buildScene(Scene& scene, const Look& look) override;
    void sizeFollowed() override { layoutButtons(); }
    void resizeEvent(QResizeEvent* e) override;

private:
    bool m_locked = false;
    double m_widthPercent = 0.0;
    double m_heightPercent = 0.0;
    PictureButton m_widerButton;
    PictureButton m_narrowerButton;
    PictureButton m_lockButton;
};
