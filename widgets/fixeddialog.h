#pragma once
// What the program's modal dialogs share on the desktop: a title bar with a close box and
// nothing a window manager could minimise or maximise, and their place, the whole window
// (frame included) centred on the monitor of the window they belong to.
#include <QMargins>
#include <QObject>

class QDialog;

// Gives `dialog` a title and a close box only, modal to its parent window; its size is to be
// fixed by the caller.
void makeFixedDialog(QDialog& dialog);
// For a window manager that lets any dialog be minimised whatever its hints say and spares a
// toolbar only (openbox): `dialog` is named a toolbar first, then a dialog. Not for the others,
// some of which take a toolbar's title bar away. Before the dialog first shows.
void spareFromMinimising(QDialog& dialog);

// Centres a dialog, frame included, on the monitor holding its parent window's centre (the
// primary monitor for a dialog without one). The frame is only known once the window manager
// has framed the window: the dialog is centred on the frame the last dialog had, then once
// more on its own if that differs.
class DialogCentring : public QObject
{
public:
    explicit DialogCentring(QDialog& dialog);
    // From the dialog's show event, before it is mapped.
    void centre();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void centreOn(const QMargins& frame);

    QDialog& m_dialog;
    bool m_framePending = false; // shown, not yet framed by the window manager
    QMargins m_guessedFrame;     // the frame it was first centred with
};
