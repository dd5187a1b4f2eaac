#pragma once
// A way of having keys while another program has the keyboard focus: the X server's passive
// grabs, or the desktop portal's global shortcuts.
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

class ShortcutBackend : public QObject
{
    Q_OBJECT
public:
    struct Binding {
        int action;          // the caller's name for the action, reported back
        QString id;          // a stable name for the action (the portal shows it)
        QString description; // what the action does, in the user's language
        QKeyCombination keys;
        // Held keys repeat the action (a move), or act once per press (a toggle).
        bool repeats = false;
    };

    using QObject::QObject;

    // Releases the keys held so far and takes these; bound() tells which could not be had.
    virtual void bind(const QList<Binding>& bindings) = 0;
    // Lets the keys go for a while (a field is recording keys), then takes them back. Only
    // where taking keys is the program's own business; a desktop's bindings stay as they are.
    virtual void setSuspended(bool suspended) { Q_UNUSED(suspended); }

signals:
    void activated(int action);
    // The bindings are settled: `unavailable` lists the actions whose keys could not be had.
    void bound(const QList<int>& unavailable);
};
