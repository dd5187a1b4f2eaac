#pragma once
// The window's own maximise, minimise and restore: which rectangle each command gives the
// window, which one a restore comes back to, and a maximise or full screen from the window
// manager taken over as the window's own. It watches the window's own events for that.
#include "core/screens.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <functional>
#include <optional>

class QWidget;

// The window's own size commands.
enum class SizeCommand { Minimise, Maximise, Restore };

// The window's latest rectangles, neither maximised nor minimised, the latest last: where a
// maximise the window manager gave comes back to.
class NormalRectangles
{
public:
    // A window manager's maximise may come as two changes of rectangle (size, then position)
    // before its state: the normal rectangle before them is among the last three.
    static constexpr qsizetype kKept = 3;

    void note(const QRect& r);
    // The latest that is not the size of one of `screens` (whole or work area), which a
    // window manager gives before it tells the maximised state; none when all are.
    std::optional<QRect> latestNormal(const ScreenAreas& screens) const;
    const QList<QRect>& rectangles() const { return m_rectangles; }

private:
    QList<QRect> m_rectangles;
};

class WindowSizing : public QObject
{
    Q_OBJECT
public:
    // `screens` gives the monitors.
    WindowSizing(QWidget& window, std::function<ScreenAreas()> screens);

    void apply(SizeCommand command);
    // Posted: runs after the caller's own event handling (a button's click) has finished.
    void post(SizeCommand command);

    // Maximised by its own command (it stays a normal window covering the work area).
    bool isMaximised() const { return m_maximised; }
    // Where a restore goes back to (screen coordinates).
    QRect restoreGeometry() const { return m_restoreGeometry; }
    void setRestoreGeometry(const QRect& r) { m_restoreGeometry = r; }
    const NormalRectangles& normalRectangles() const { return m_normal; }
    // Whether a maximise covers every monitor's work area instead of the window's monitor's.
    bool acrossScreens() const { return m_acrossScreens; }
    void setAcrossScreens(bool across) { m_acrossScreens = across; }

signals:
    // A maximise (true) or a restore (false) has been applied: the strip shows the other
    // button.
    void maximisedApplied(bool maximised);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Maximised or made full screen by the window manager: the window leaves that state and
    // covers the work area in its own maximise, to come back to the rectangle from before.
    void takeManagerMaximise();
    void noteNormalGeometry();

    QWidget& m_window;
    std::function<ScreenAreas()> m_screens;
    bool m_acrossScreens = false;
    bool m_maximised = false;
    QRect m_restoreGeometry;
    NormalRectangles m_normal;
};
