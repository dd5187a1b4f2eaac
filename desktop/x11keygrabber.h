#pragma once
// Shortcuts on an X server (XWayland included): passive grabs of each combination on the
// root window, under every state of Num Lock and Caps Lock. A combination another client
// already grabbed is reported unavailable. The grabs follow the keyboard: a new layout, a
// changed keymap or another layout group moves each to the key that now carries its symbol.
#include "desktop/shortcutbackend.h"

#include <QAbstractNativeEventFilter>
#include <QSet>
#include <cstdint>
#include <memory>

struct xcb_connection_t;

// The X keysym of a Qt key: Latin-1 keys are their own keysym (letters in lower case), the
// others come from a table; 0 when the key has no keysym here.
std::uint32_t keysymOfQtKey(int key);
// The X modifier mask of Qt's Shift, Ctrl, Alt (Mod1) and Meta (Mod4).
std::uint16_t x11ModifierMask(Qt::KeyboardModifiers modifiers);

class X11KeyGrabber : public ShortcutBackend, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    // Nothing when the application does not run on an X server.
    static std::unique_ptr<X11KeyGrabber> create();
    ~X11KeyGrabber() override;

    void bind(const QList<Binding>& bindings) override;
    void setSuspended(bool suspended) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    X11KeyGrabber(xcb_connection_t* connection, std::uint32_t root);
    void releaseAll();
    // Reads what each key gives without a level modifier in the layout group now in use, for
    // keycodeOf().
    void readKeyboard();
    bool readXkbKeyboard();
    void readCoreKeyboard();
    // The keycode that gives `keysym` without a level modifier; 0 when the keyboard has none.
    std::uint8_t keycodeOf(std::uint32_t keysym) const;
    std::uint16_t numLockMask() const;
    // The X server says the keyboard changed: the grabs are taken again once its notices of
    // the change have all come (one layout change sends several).
    void keyboardChanged();

    struct Grab {
        int action;
        std::uint8_t keycode;
        std::uint16_t modifiers;
        bool repeats;
    };
    xcb_connection_t* m_connection;
    std::uint32_t m_root;
    QList<Binding> m_bindings;
    bool m_suspended = false;
    QList<std::uint32_t> m_keysyms; // the first level's keysym per keycode from m_firstKeycode
    int m_firstKeycode = 0;
    std::uint8_t m_xkbFirstEvent = 0; // 0 without the keyboard extension
    int m_group = 0;                  // the layout group in use
    bool m_rebindQueued = false;
    QList<Grab> m_grabs;
    std::uint16_t m_ignoredModifiers = 0; // Caps Lock and Num Lock
    QList<std::uint16_t> m_lockStates;    // every combination of the two
    QSet<int> m_held;                     // actions whose keys are down
    // The last release of a grabbed key: the server's auto-repeat sends a release and a press
    // at once for each repeat.
    std::uint8_t m_releasedKeycode = 0;
    std::uint32_t m_releaseTime = 0;
};
