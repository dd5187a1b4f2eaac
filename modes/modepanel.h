#pragma once
// Base of the three display-mode panels shown below the main window's control strip.
//
// Interface used by the main window (keep it stable):
//  - construction with the settings and the parent; a panel reads the look once when made
//    and takes each new look from the settings' lookChanged(), then repaints;
//  - geometry, show/hide and focus as for any QWidget;
//  - setModeGroup() and setAxisKind() when a selection shows the panel, saveState() when the
//    program ends through "Quitter";
//  - keyRegion(): the panel's see-through pixels, and keyRegionChanged(), emitted after a
//    repaint changed them and before the new pixels reach the screen, so the window's
//    shape can follow.
//
// A panel's picture is described by buildScene() (see modes/keypainter.h); the panel knows at
// every moment which of its pixels have the key colour, and a repaint paints only the pixels
// that differ from the picture on screen, straight into the window's buffer.
#include "core/colours.h"
#include "core/settings.h"
#include "modes/keypainter.h"
#include "modes/modekinds.h"

#include <QFont>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <optional>

// The look settings a paint reads.
using Look = Settings::Look;

// Label font sizes are pixels; stored sizes outside this range are brought into it so that
// an absurd profile value never makes an invalid or giant font.
constexpr int kLabelFontMinPx = 1;
constexpr int kLabelFontMaxPx = 500;

// Bold sans-serif font whose character cell (ascent + descent) is `size` pixels, face cut to
// its first 31 characters.
QFont labelFontFor(const QString& face, int size);

class ModePanel : public QWidget
{
    Q_OBJECT
public:
    explicit ModePanel(Settings& settings, QWidget* parent = nullptr);
    ~ModePanel() override;

    // See-through (key-colour) pixels, in panel coordinates.
    const QRegion& keyRegion() const;
    // The panel's whole picture for its current state, painted apart when asked (for
    // checks and captures; the screen is painted without it).
    const QImage& backingImage() const;

    // Rebuilds the label font from the settings.
    void createLabelFont();
    // The label font, made from the settings when first asked for.
    const QFont& labelFont() const;

    // Repaints at once: the whole panel, or only what changed since the last paint.
    void redraw(bool whole = true);

    // The mode group the panel is shown for, then the axis kind it draws (repaints).
    void setModeGroup(ModeGroup group) { m_modeGroup = group; }
    void setAxisKind(AxisKind kind);
    // The program ends through "Quitter": the panel's state goes into the settings.
    virtual void saveState() {}

    ModeGroup modeGroup() const { return m_modeGroup; }
    // The axis kind last told; none before the first selection.
    std::optional<AxisKind> axisKind() const { return m_axisKind; }
    // Width of the axes' marker bands, where the words stand (the axes panel changes it).
    int markerWidth() const { return m_markerWidth; }
    void setMarkerWidth(int width) { m_markerWidth = width; }

    Settings& settings() const { return m_settings; }
    // The look the panel paints with: the latest the settings told.
    const Look& look() const { return m_look; }

signals:
    void keyRegionChanged();

protected:
    int m_markerWidth = 0;
    ModeGroup m_modeGroup = ModeGroup::Mask;
    std::optional<AxisKind> m_axisKind;

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void hideEvent(QHideEvent* e) override;

    // The panel's picture for its current state and size.
    virtual void buildScene(Scene& scene, const Look& look);
    // The panel's size changed (also while hidden, when the picture catches up with it).
    virtual void sizeFollowed() {}

    // Arrows, ticks and words of the current axis kind over `area` (top-left at 0, 0).
    void drawAxes(Scene& scene, const QRect& area, const Look& look) const;

    QRegion m_keyRegion;
    // Made when first needed: a panel shows nothing until it is chosen, and loading a face
    // is a good part of the program's start.
    mutable std::unique_ptr<QFont> m_labelFont;

private:
    void render(bool whole, bool toScreen, bool notify);
    // RGB32, or premultiplied ARGB32 when some of the picture is translucent.
    QImage::Format pictureFormat() const;
    // The new look applied, once whatever changed it has finished.
    void applyLook();

    Settings& m_settings;
    Look m_look;
    Scene m_scene;
    QSize m_sceneSize{-1, -1}; // the size the scene and key region were made for
    bool m_released = false;   // scene given back while hidden
    mutable QImage m_picture;
    mutable bool m_pictureStale = true;
};
