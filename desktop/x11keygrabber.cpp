#include "desktop/x11keygrabber.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace
{
constexpr std::uint32_t kNumLockKeysym = 0xff7f;

struct KeysymOf {
    int key;
    std::uint32_t keysym;
};
constexpr KeysymOf kKeysyms[] = {
    {Qt::Key_Escape, 0xff1b},     {Qt::Key_Tab, 0xff09},      {Qt::Key_Backspace, 0xff08},
    {Qt::Key_Return, 0xff0d},     {Qt::Key_Enter, 0xff8d},    {Qt::Key_Insert, 0xff63},
    {Qt::Key_Delete, 0xffff},     {Qt::Key_Pause, 0xff13},    {Qt::Key_Print, 0xff61},
    {Qt::Key_Home, 0xff50},       {Qt::Key_End, 0xff57},      {Qt::Key_Left, 0xff51},
    {Qt::Key_Up, 0xff52},         {Qt::Key_Right, 0xff53},    {Qt::Key_Down, 0xff54},
    {Qt::Key_PageUp, 0xff55},     {Qt::Key_PageDown, 0xff56}, {Qt::Key_Menu, 0xff67},
    {Qt::Key_ScrollLock, 0xff14},
};

// The error of a checked request, if any; frees it.
bool failed(xcb_connection_t* c, xcb_void_cookie_t cookie)
{
    xcb_generic_error_t* error = xcb_request_check(c, cookie);
    std::free(error);
    return error != nullptr;
}
} // namespace

std::uint32_t keysymOfQtKey(int key)
{
    if (key >= 0x20 && key <= 0xff) {
        // Qt names letters by their capital; the keyboard's first level is the small one.
        if ((key >= 'A' && key <= 'Z') || (key >= 0xc0 && key <= 0xde && key != 0xd7))
            return std::uint32_t(key + 0x20);
        return std::uint32_t(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return 0xffbe + std::uint32_t(key - Qt::Key_F1);
    for (const KeysymOf& k : kKeysyms)
        if (k.key == key) return k.keysym;
    return 0;
}

std::uint16_t x11ModifierMask(Qt::KeyboardModifiers modifiers)
{
    std::uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier) mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier) mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier) mask |= XCB_MOD_MASK_4;
    return mask;
}

std::unique_ptr<X11KeyGrabber> X11KeyGrabber::create()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c)) return nullptr;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return nullptr;
    return std::unique_ptr<X11KeyGrabber>(new X11KeyGrabber(c, screen->root));
}

X11KeyGrabber::X11KeyGrabber(xcb_connection_t* connection, std::uint32_t root)
    : m_connection(connection), m_root(root)
{
    qGuiApp->installNativeEventFilter(this);
}

X11KeyGrabber::~X11KeyGrabber()
{
    if (qGuiApp) qGuiApp->removeNativeEventFilter(this);
    releaseAll();
}

void X11KeyGrabber::readKeyboard()
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    m_keysyms.clear();
    m_firstKeycode = first;
    m_keysymsPerCode = 0;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        m_connection,
        xcb_get_keyboard_mapping(m_connection, xcb_keycode_t(first), std::uint8_t(count)), nullptr);
    if (!map) return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int total = xcb_get_keyboard_mapping_keysyms_length(map);
    m_keysyms = QList<std::uint32_t>(syms, syms + std::max(total, 0));
    m_keysymsPerCode = map->keysyms_per_keycode;
    std::free(map);
}

std::uint8_t X11KeyGrabber::keycodeOf(std::uint32_t keysym) const
{
    if (m_keysymsPerCode <= 0) return 0;
    for (qsizetype i = 0; i * m_keysymsPerCode < m_keysyms.size(); ++i)
        if (m_keysyms[i * m_keysymsPerCode] == keysym && m_firstKeycode + i <= 255)
            return std::uint8_t(m_firstKeycode + i);
    return 0;
}

std::uint16_t X11KeyGrabber::numLockMask() const
{
    const std::uint8_t numLock = keycodeOf(kNumLockKeysym);
    if (!numLock) return 0;
    xcb_get_modifier_mapping_reply_t* map = xcb_get_modifier_mapping_reply(
        m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
    if (!map) return 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map);
    const int perModifier = map->keycodes_per_modifier;
    std::uint16_t mask = 0;
    for (int modifier = 0; modifier < 8 && !mask; ++modifier)
        for (int k = 0; k < perModifier; ++k)
            if (codes[modifier * perModifier + k] == numLock) mask = std::uint16_t(1u << modifier);
    std::free(map);
    return mask;
}

void X11KeyGrabber::releaseAll()
{
    for (const Grab& g : std::as_const(m_grabs))
        for (std::uint16_t lock : std::as_const(m_lockStates))
            xcb_ungrab_key(m_connection, g.keycode, m_root, g.modifiers | lock);
    m_grabs.clear();
    m_held.clear();
    xcb_flush(m_connection);
}

void X11KeyGrabber::setSuspended(bool suspended)
{
    if (suspended == m_suspended) return;
    m_suspended = suspended;
    if (suspended)
        releaseAll();
    else
        bind(m_bindings);
}

void X11KeyGrabber::bind(const QList<Binding>& bindings)
{
    releaseAll();
    m_bindings = bindings;
    if (m_suspended) return;
    readKeyboard();
    m_ignoredModifiers = XCB_MOD_MASK_LOCK | numLockMask();
    // Every state of the two locks that the combination must work under.
    m_lockStates.clear();
    for (std::uint16_t s = 0; s <= m_ignoredModifiers; ++s)
        if ((s & ~m_ignoredModifiers) == 0) m_lockStates.append(s);

    QList<int> unavailable;
    for (const Binding& b : bindings) {
        if (b.keys.key() == Qt::Key_unknown || int(b.keys.key()) == 0) continue;
        const std::uint32_t keysym = keysymOfQtKey(b.keys.key());
        const std::uint8_t keycode = keysym ? keycodeOf(keysym) : 0;
        const std::uint16_t modifiers = x11ModifierMask(b.keys.keyboardModifiers());
        if (!keycode) {
            unavailable.append(b.action);
            continue;
        }
        // Sent together, checked together: one round trip for the whole combination.
        QList<xcb_void_cookie_t> cookies;
        for (std::uint16_t lock : std::as_const(m_lockStates))
            cookies.append(xcb_grab_key_checked(m_connection, 0, m_root, modifiers | lock, keycode,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        bool refused = false;
        for (xcb_void_cookie_t cookie : std::as_const(cookies))
            refused = failed(m_connection, cookie) || refused;
        if (refused) {
            // Another client holds the combination under some state: release what was had.
            for (std::uint16_t lock : std::as_const(m_lockStates))
                xcb_ungrab_key(m_connection, keycode, m_root, modifiers | lock);
            unavailable.append(b.action);
            continue;
        }
        m_grabs.append({b.action, keycode, modifiers, b.repeats});
    }
    xcb_flush(m_connection);
    emit bound(unavailable);
}

bool X11KeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (m_grabs.isEmpty() || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (key->event != m_root) return false;
    const std::uint16_t modifiers =
        key->state & ~m_ignoredModifiers &
        (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4);
    bool ours = false;
    for (const Grab& g : std::as_const(m_grabs)) {
        if (g.keycode != key->detail) continue;
        if (type == XCB_KEY_RELEASE) {
            // The modifiers may have been let go first: the key alone ends the press.
            ours = ours || m_held.remove(g.action);
        } else if (g.modifiers == modifiers) {
            // A held key comes back as presses without releases between them.
            const bool repeat = m_held.contains(g.action);
            m_held.insert(g.action);
            if (!repeat || g.repeats) emit activated(g.action);
            return true;
        }
    }
    return ours;
}
