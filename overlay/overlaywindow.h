#pragma once
// The main overlay window: a frameless, always-on-top, resizable window made of a white
// control strip around a panel area where one of the three mode panels shows. Its shape
// leaves out every key-coloured pixel, so the program underneath is seen and clicked there.
// The jobs it hands to classes of their own:
//   WindowSizing      its own maximise, minimise and restore (overlay/windowsizing.h)
//   WindowDrag        moving it by its background, sizing it by its border and grip
//   ShortcutDispatch  what each global shortcut does (the window carries it out)
//   OverlayVisibility hiding and showing it, bringing it or a dialog of the program forward
//   ScreenFollowing   bringing it back onto the monitors when they come, go or change
//   SeeThrough        cut out by its shape, or painted with alpha 0 under a compositor
// Its staying on top is the window flag alone: no platform code of its own.
// What is left is the window's own and over 300 lines for that: most of it is the strip's
// making (its pictures, screen-reader texts and keyboard order are tables), then the choice
// of panel and the dialogs it opens.
#include "core/placement.h"
#include "core/screens.h"
#include "core/settings.h"
#include "modes/modekinds.h"
#include "overlay/overlayvisibility.h"
#include "overlay/screenfollowing.h"
#include "overlay/windowsizing.h"
#include "widgets/picturebutton.h"
#include "widgets/picturelist.h"

#include <QDialog>
#include <QIcon>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

class MaskPanel;
class Settings;
class ModePanel;
class AxesPanel;
class TimelinePanel;
class KeyShape;
class SeeThrough;
class WindowDrag;
class QLabel;
class QSizeGrip;

// The window icon 128 at every size it is drawn in.
QIcon appIcon();

class OverlayWindow : public QDialog
{
    Q_OBJECT
public:
    explicit OverlayWindow(Settings& settings, QWidget* parent = nullptr);
    ~OverlayWindow() override;

    // The credit line's font: italic, fitted to a 13-pixel cell.
    static QFont creditFont();
    // Loads the faces of the strip's fitted fonts into Qt's font cache, where the window
    // finds them when it is made: work that can go on while the start waits on something else.
    static void loadStripFonts();

    // Command handlers, public so that the picture buttons and tests reach them alike.
    void quit();
    void maximise();
    void minimise();
    void restore();
    void showAbout();
    void editSettings();
    void modeChosen();
    void axesChosen();
    void showPanel(ModeGroup group);
    // What a shortcut setting's keys do, pressed wherever the keyboard focus is: hide or show
    // the window, the next display mode, or a step of the mask's opening (in the mask mode
    // only). The window is not activated: the focus stays where it was.
    void runShortcut(Settings::Key action);
    // The shortcuts the program could not have, named in the settings dialog.
    void setUnavailableShortcuts(const QList<Settings::Key>& keys)
    {
        m_unavailableShortcuts = keys;
    }
    // The size commands as the window's own queue delivers them.
    void applySizeCommand(SizeCommand command);

    // Hides the window altogether or shows it again where it was, in the same mode and size
    // state (overlay/overlayvisibility.h). Hiding ends nothing: the window lives on until
    // "Quitter" or a close.
    void setOverlayHidden(bool hidden) { m_visibility->setHidden(hidden); }
    bool isOverlayHidden() const { return m_visibility->isHidden(); }
    void toggleOverlayHidden() { m_visibility->toggle(); }
    void bringToFront() { m_visibility->bringToFront(); }
    bool bringDialogForward() { return m_visibility->bringDialogForward(); }

    // Puts the window where `placement` says; a restore comes back there until the first
    // minimise or maximise.
    void applyPlacement(const WindowPlacement& placement);

    // Where the monitors come from, and the window brought back onto them after they came,
    // went or changed (overlay/screenfollowing.h).
    void setScreenSource(std::function<ScreenAreas()> source)
    {
        m_screens->setScreenSource(std::move(source));
    }
    void followScreens(const ScreenAreas& screens) { m_screens->follow(screens); }

    // Client area: the window less its sizing border.
    QRect clientRect() const;
    void layoutControls();

    // The window's parts, for whoever drives it from outside (the tests among others).
    PictureButton& quitButton() { return m_quitButton; }
    PictureButton& aboutButton() { return m_aboutButton; }
    PictureButton& maximiseButton() { return m_maximiseButton; }
    PictureButton& minimiseButton() { return m_minimiseButton; }
    PictureButton& restoreButton() { return m_restoreButton; }
    PictureButton& settingsButton() { return m_settingsButton; }
    PictureList& modeList() { return m_modeList; }
    PictureList& axesList() { return m_axesList; }
    MaskPanel* maskPanel() const { return m_maskPanel; }
    AxesPanel* axesPanel() const { return m_axesPanel; }
    TimelinePanel* timelinePanel() const { return m_timelinePanel; }
    // The panel on show; none before the first selection.
    ModePanel* currentPanel() const { return m_currentPanel; }
    QLabel* creditLabel() const { return m_credit; }
    QSizeGrip* sizeGrip() const { return m_grip; }
    // The first selection, once, half a second after the window first shows.
    QTimer& firstSelectionTimer() { return m_firstSelection; }
    // Maximised by its own command (it stays a normal window covering the work area).
    bool isOwnMaximised() const { return m_sizing->isMaximised(); }
    ModeGroup modeGroup() const { return m_modeGroup; }

signals:
    // "Quitter" was chosen: the panels have put their state into the settings and the window
    // is about to close; whoever keeps the window's placement stores it now.
    void quitting();
    // The about box's "Ouvrir l'aide" was chosen.
    void helpRequested();
    // The settings dialog opens (true) or has closed (false): the shortcut keys are free for
    // its fields meanwhile.
    void settingsEditing(bool editing);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    // The size grip's presses and moves: it sizes the window as the border does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMaximisedButtons(bool maximised);

    Settings& m_settings;
    QList<Settings::Key> m_unavailableShortcuts;
    QIcon m_icon;
    ModeGroup m_modeGroup = ModeGroup::Mask;
    QFont m_creditFont;

    MaskPanel* m_maskPanel = nullptr;
    AxesPanel* m_axesPanel = nullptr;
    TimelinePanel* m_timelinePanel = nullptr;
    ModePanel* m_currentPanel = nullptr;

    PictureButton m_quitButton;
    PictureButton m_aboutButton;
    PictureButton m_maximiseButton;
    PictureButton m_minimiseButton;
    PictureButton m_restoreButton;
    PictureList m_modeList;
    PictureList m_axesList;
    PictureButton m_settingsButton;
    QLabel* m_credit = nullptr;
    QSizeGrip* m_grip = nullptr;
    QTimer m_firstSelection;
    KeyShape* m_shape = nullptr;
    SeeThrough* m_seeThrough = nullptr;
    // The own maximise, minimise and restore; a restore goes back to the start-up rectangle
    // until the first minimise or maximise.
    WindowSizing* m_sizing = nullptr;
    std::unique_ptr<OverlayVisibility> m_visibility;
    ScreenFollowing* m_screens = nullptr;
    bool m_started = false;
    WindowDrag* m_drag = nullptr;
};
