#pragma once
// Hiding and showing the whole window, and bringing it, or one of the program's dialogs that
// holds the user's attention, to the front. Hidden, the window is unmapped (the program
// underneath is seen and clicked everywhere) and comes back where it was, in the same size
// state; hiding ends nothing.
#include <QRect>

class QWidget;
class WindowSizing;

class OverlayVisibility
{
public:
    OverlayVisibility(QWidget& window, WindowSizing& sizing);

    void setHidden(bool hidden);
    bool isHidden() const { return m_hidden; }
    // Shows a hidden or minimised window, hides a shown one.
    void toggle();
    // Shows the window, restores it when minimised, raises it and gives it the keyboard.
    void bringToFront();
    // Shows a hidden window without taking the keyboard focus, which stays with the program
    // in use, and raises it.
    void showWithoutFocus();
    // When one of the program's dialogs holds the user's attention (a modal one), brings it
    // forward instead: back from minimised with the window, its owner, raised and given the
    // keyboard. False when there is none.
    bool bringDialogForward();

    // Where the hidden window comes back to: a window manager may place a re-mapped window
    // anywhere. Invalid while nothing is to be put back (shown, or hidden while minimised).
    QRect shownGeometry() const { return m_shownGeometry; }
    void setShownGeometry(const QRect& r) { m_shownGeometry = r; }

private:
    QWidget& m_window;
    WindowSizing& m_sizing;
    bool m_hidden = false;
    QRect m_shownGeometry;
};
