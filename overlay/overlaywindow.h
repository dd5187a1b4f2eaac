#pragma once
// The main overlay window: a frameless, always-on-top, resizable window made of a white
// control strip around a panel area where one of the three mode panels shows. Its shape
// leaves out every key-coloured pixel, so the program underneath is seen and clicked there.
#include "core/placement.h"
#include "core/rect.h"
#include "widgets/picturebutton.h"
#include "widgets/picturelist.h"

#include <QDialog>
#include <QIcon>
#include <QTimer>

class MaskPanel;
class Settings;
class ModePanel;
class AxesPanel;
class TimelinePanel;
class KeyShape;
class QLabel;
class QSizeGrip;

// The window's own size commands.
enum class SizeCommand { Minimise, Maximise, Restore };

// The window icon 128 at every size it is drawn in.
QIcon AppIcon();

class OverlayWindow : public QDialog
{
    Q_OBJECT
public:
    explicit OverlayWindow(Settings& settings, QWidget* parent = nullptr);
    ~OverlayWindow() override;

    // The credit line's font: italic, fitted to a 13-pixel cell.
    static QFont CreditFont();
    // Loads the faces of the strip's fitted fonts into Qt's font cache, where the window
    // finds them when it is made: work that can go on while the start waits on something else.
    static void LoadStripFonts();

    // Command handlers, public so that the picture buttons and tests reach them alike.
    void OnQuitter();
    void OnMaximiser();
    void OnMinimiser();
    void OnRestaurer();
    void OnAide();
    void OnReglages();
    void OnModeSelChange();
    void OnAxesSelChange();
    void ShowPanel(int group);
    // The size commands as the window's own queue delivers them.
    void OnSysCommand(SizeCommand command);

    // Puts the window where `placement` says; a restore comes back there until the first
    // minimise or maximise.
    void applyPlacement(const WINDOWPLACEMENT& placement);

    // Client area: the window less its sizing border.
    QRect clientRect() const;
    void LayoutControls();

    QIcon m_hIcon;
    bool m_bMaximised = false;
    int m_nModeGroup = 0;
    QFont m_creditFont;
    // Where a restore goes back to (screen coordinates); the start-up rectangle until the
    // first minimise or maximise.
    RECT m_rcRestore;

    MaskPanel* m_pModeCache = nullptr;
    AxesPanel* m_pModeReperes = nullptr;
    TimelinePanel* m_pModeChronologie = nullptr;
    ModePanel* m_pCurrentPanel = nullptr;

    PictureButton m_btnQuitter;
    PictureButton m_btnAide;
    PictureButton m_btnMaximiser;
    PictureButton m_btnMinimiser;
    PictureButton m_btnRestaurer;
    PictureList m_comboMode;
    PictureList m_comboAxes;
    PictureButton m_btnReglages;
    QLabel* m_credit = nullptr;
    QSizeGrip* m_grip = nullptr;
    // Timer 0: the first selection, once, half a second after start.
    QTimer m_firstSelection;

signals:
    // "Quitter" was chosen: the panels have put their state into the settings and the window
    // is about to close; whoever keeps the window's placement stores it now.
    void quitting();
    // The about box's "Ouvrir l'aide" was chosen.
    void helpRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void showEvent(QShowEvent*) override;
    void changeEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void postSysCommand(SizeCommand command);
    void setMaximisedButtons(bool maximised);

    Settings& m_settings;
    KeyShape* m_shape = nullptr;
    bool m_started = false;
    // Moving or sizing by hand, where the window manager cannot do it.
    enum class Drag { None, Move, Size } m_drag = Drag::None;
    Qt::Edges m_dragEdges;
    QPoint m_dragStart;
    QRect m_dragGeometry;
};
