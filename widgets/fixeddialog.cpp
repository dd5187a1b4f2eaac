#include "widgets/fixeddialog.h"

#include "core/screens.h"

#include <QDialog>
#include <QEvent>
#include <QWindow>

void makeFixedDialog(QDialog& dialog)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Modal to the window it belongs to only: the program's other windows, its icon in the
    // notification area and the icon's menu among them, still take the clicks that bring the
    // dialog forward.
    dialog.setWindowModality(Qt::WindowModal);
}

void spareFromMinimising(QDialog& dialog)
{
    // Qt names the type only on a window already made; the type named first is the one a
    // window manager goes by, the dialog type follows it for the others.
    dialog.winId();
    dialog.setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
}

namespace
{
// The window manager's frame of the last dialog, as a guess for the next one.
QMargins s_frameMargins;
} // namespace

DialogCentring::DialogCentring(QDialog& dialog) : QObject(&dialog), m_dialog(dialog) {}

void DialogCentring::centre()
{
    m_guessedFrame = s_frameMargins;
    centreOn(m_guessedFrame);
    if (QWindow* window = m_dialog.windowHandle()) {
        m_framePending = true;
        window->installEventFilter(this);
    }
}

void DialogCentring::centreOn(const QMargins& frame)
{
    const QWidget* owner = m_dialog.parentWidget() ? m_dialog.parentWidget()->window() : nullptr;
    const QRect monitor =
        dialogMonitor(owner ? owner->frameGeometry() : QRect(), currentScreenAreas());
    if (!monitor.isValid()) return;
    QRect r(QPoint(), m_dialog.size().grownBy(frame));
    r.moveCenter(monitor.center());
    // The inside is placed; the window manager puts its frame around it.
    m_dialog.setGeometry(QRect(r.topLeft() + QPoint(frame.left(), frame.top()), m_dialog.size()));
}

bool DialogCentring::eventFilter(QObject* watched, QEvent* e)
{
    QWindow* window = m_dialog.windowHandle();
    if (m_framePending && watched == window && e->type() == QEvent::Expose && window->isExposed()) {
        // Framed before it shows: centred on a guessed frame until now, it is centred again on
        // the real one, once.
        m_framePending = false;
        window->removeEventFilter(this);
        const QMargins frame = window->frameMargins();
        if (!frame.isNull()) {
            s_frameMargins = frame;
            if (frame != m_guessedFrame) centreOn(frame);
        }
    }
    return QObject::eventFilter(watched, e);
}
