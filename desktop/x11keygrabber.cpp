/*
 * Holds combinations as passive key grabs on the X root window, over the toolkit's own connection.
 * bind() reads the keyboard into m_keysyms, looks up the keycode for a Qt key, grabs it under the
 * states of the lock keys and emits bound() before it returns. nativeEventFilter() then turns key
 * events into activated(), and notices of a changed keyboard into a queued rebind through
 * keyboardChanged(). Releasing a grab needs both its entry in m_grabs and the m_lockStates it was
 * made with, so releaseAll() must run before either is rebuilt.
 */
#include "desktop/x11keygrabber.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>
// The header names a member `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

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
    // Latin-1 keysyms equal their character codes: Key_A, 0x41, becomes 0x61. 0xd7 is the
    // multiplication sign, which sits among the capitals and has no small form.
    if (key >= 0x20 && key <= 0xff) {
        // Qt names letters by their capital; the keyboard's first level is the small one.
        if ((key >= 'A' && key <= 'Z') || (key >= 0xc0 && key <= 0xde && key != 0xd7))
            return std::uint32_t(key + 0x20);
        return std::uint32_t(key);
    }
    // Function keysyms run on without gaps: F5 gives 0xffbe + 4 = 0xffc2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return 0xffbe + std::uint32_t(key - Qt::Key_F1);
    for (const KeysymOf& k : kKeysyms)
        if (k.key == key) return k.keysym;
    return 0;
}

// Alt is taken as Mod1 and Meta as Mod4, the usual assignment. nativeEventFilter() compares the
// same four bits; a modifier added here alone would never match there.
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
    // Null unless Qt itself runs on X11, so a Wayland-native Qt gets no grabber. The connection
    // stays Qt's and is not closed here.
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
    // The keyboard extension tells of new layouts, keymaps and group changes; without it the
    // core protocol's mapping notices still come.
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(m_connection, &xcb_xkb_id);
    // The extension has to be initialised for this client before its other requests are used.
    // m_xkbFirstEvent is set here if the server agrees, and readKeyboard() uses the extension when
    // it is non-zero.
    xcb_xkb_use_extension_reply_t* use =
        xkb && xkb->present ? xcb_xkb_use_extension_reply(
                                  m_connection, xcb_xkb_use_extension(m_connection, 1, 0), nullptr)
                            : nullptr;
    if (use && use->supported) {
        m_xkbFirstEvent = xkb->first_event;
        // Added to what the toolkit already selected on this connection, every detail of each.
        constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY |
                                         XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                         XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
        constexpr std::uint16_t parts = XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP;
        xcb_xkb_select_events(m_connection, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, parts,
                              parts, nullptr);
    }
    std::free(use);
    qGuiApp->installNativeEventFilter(this);
}

X11KeyGrabber::~X11KeyGrabber()
{
    if (qGuiApp) qGuiApp->removeNativeEventFilter(this);
    releaseAll();
}

// Fills m_keysyms so that index i is the unshifted keysym of keycode m_firstKeycode + i, in the
// active layout group where the extension can tell it and in the core map's first column
// otherwise.
void X11KeyGrabber::readKeyboard()
{
    m_keysyms.clear();
    m_group = 0;
    if (!m_xkbFirstEvent || !readXkbKeyboard()) readCoreKeyboard();
}

bool X11KeyGrabber::readXkbKeyboard()
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    const auto stateCookie = xcb_xkb_get_state(m_connection, XCB_XKB_ID_USE_CORE_KBD);
    const auto mapCookie =
        xcb_xkb_get_map(m_connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_MAP_PART_KEY_SYMS, 0, 0, 0,
                        xcb_keycode_t(first), std::uint8_t(count), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    xcb_xkb_get_state_reply_t* state = xcb_xkb_get_state_reply(m_connection, stateCookie, nullptr);
    xcb_xkb_get_map_reply_t* map = xcb_xkb_get_map_reply(m_connection, mapCookie, nullptr);
    const int group = state ? state->group : 0;
    std::free(state);
    if (!map) return false;
    xcb_xkb_get_map_map_t parts{};
    xcb_xkb_get_map_map_unpack(xcb_xkb_get_map_map(map), map->nTypes, map->nKeySyms,
                               map->nKeyActions, map->totalActions, map->totalKeyBehaviors,
                               map->virtualMods, map->totalKeyExplicit, map->totalModMapKeys,
                               map->totalVModMapKeys, map->present, &parts);
    m_firstKeycode = map->firstKeySym;
    m_group = group;
    for (auto it = xcb_xkb_get_map_map_syms_rtrn_iterator(map, &parts); it.rem;
         xcb_xkb_key_sym_map_next(&it)) {
        const xcb_xkb_key_sym_map_t* key = it.data;
        // The low four bits of groupInfo count the key's groups, the top two give the rule for a
        // group out of range. With group 2 active on a key with two groups, clamping gives 1 and
        // wrapping gives 2 % 2 = 0.
        const int groups = key->groupInfo & 0x0f;
        int g = group;
        if (groups > 0 && g >= groups) {
            // A group the key does not have: as the key's own rule for it says.
            switch (key->groupInfo & 0xc0) {
            case XCB_XKB_GROUPS_WRAP_CLAMP_INTO_RANGE:
                g = groups - 1;
                break;
            case XCB_XKB_GROUPS_WRAP_REDIRECT_INTO_RANGE:
                g = (key->groupInfo >> 4) & 0x03;
                if (g >= groups) g = 0;
                break;
            default:
                g %= groups;
                break;
            }
        }
        const xcb_keysym_t* syms = xcb_xkb_key_sym_map_syms(key);
        // Keysyms lie group after group, width levels each: g = 1 and width = 4 give index 4, the
        // first level of the second group. A key without a symbol there still appends 0, to keep
        // indexes in step with keycodes.
        const int at = g * key->width;
        m_keysyms.append(groups > 0 && key->width > 0 && at < key->nSyms ? syms[at] : 0);
    }
    std::free(map);
    return !m_keysyms.isEmpty();
}

void X11KeyGrabber::readCoreKeyboard()
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    m_firstKeycode = first;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        m_connection,
        xcb_get_keyboard_mapping(m_connection, xcb_keycode_t(first), std::uint8_t(count)), nullptr);
    if (!map) return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int total = xcb_get_keyboard_mapping_keysyms_length(map);
    const int perCode = map->keysyms_per_keycode;
    // With 7 keysyms per keycode, the third key's first symbol is at index 14. The perCode test
    // stops the loop when it is 0, where the length test alone would always hold.
    for (int i = 0; perCode > 0 && (i + 1) * perCode <= total; ++i)
        m_keysyms.append(syms[i * perCode]);
    std::free(map);
}

// The lowest keycode wins when several give the same keysym. 0 means none, as X keycodes start at
// 8.
std::uint8_t X11KeyGrabber::keycodeOf(std::uint32_t keysym) const
{
    for (qsizetype i = 0; i < m_keysyms.size(); ++i)
        if (m_keysyms[i] == keysym && m_firstKeycode + i <= 255)
            return std::uint8_t(m_firstKeycode + i);
    return 0;
}

// Needs m_keysyms read first. The modifier map is eight rows of keycodes in the order Shift, Lock,
// Control, Mod1 to Mod5; Num Lock found in row 4 gives 1 << 4 = 0x10, Mod2.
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
    // The releases of keys still down may no longer arrive, and a remembered press would make the
    // next one look like a repeat.
    m_held.clear();
    xcb_flush(m_connection);
}

void X11KeyGrabber::keyboardChanged()
{
    // One layout change can bring several notices; the flag folds them into one rebind. While
    // suspended none is needed, since resuming binds afresh.
    if (m_rebindQueued || m_suspended || m_bindings.isEmpty()) return;
    m_rebindQueued = true;
    // Queued, so that the round trips to the server happen outside the event filter that called
    // this.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_rebindQueued = false;
            if (m_suspended) return;
            // Keys coming from another device also tell of a new keyboard, mostly the same:
            // the grabs stay where they are while every key gives what it gave.
            const QList<std::uint32_t> keysyms = m_keysyms;
            const int group = m_group;
            readKeyboard();
            if (m_keysyms == keysyms && m_group == group &&
                (XCB_MOD_MASK_LOCK | numLockMask()) == m_ignoredModifiers)
                return;
            bind(m_bindings);
        },
        Qt::QueuedConnection);
}

void X11KeyGrabber::setSuspended(bool suspended)
{
    // Without this test, telling a new grabber that it is not suspended would bind and emit
    // bound() before bindings were given.
    if (suspended == m_suspended) return;
    m_suspended = suspended;
    if (suspended)
        releaseAll();
    else
        bind(m_bindings);
}

void X11KeyGrabber::bind(const QList<Binding>& bindings)
{
    // Releases with the old m_lockStates, before they are rebuilt below. It must leave m_bindings
    // alone, as keyboardChanged() and setSuspended() pass that very list.
    releaseAll();
    m_bindings = bindings;
    // Only remembered for now: bound() is emitted when setSuspended(false) binds them.
    if (m_suspended) return;
    readKeyboard();
    m_ignoredModifiers = XCB_MOD_MASK_LOCK | numLockMask();
    // Every state of the two locks that the combination must work under.
    m_lockStates.clear();
    // A passive grab matches the modifier state exactly, so the locks must be spelled out. Caps
    // Lock 0x02 and Num Lock 0x10 give 0x12 and the states 0x00, 0x02, 0x10 and 0x12: four grabs
    // per combination.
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
        // The 0 for owner_events has key events reported to the root window, which
        // nativeEventFilter() tests for; the asynchronous modes keep keyboard and pointer running
        // during the grab.
        for (std::uint16_t lock : std::as_const(m_lockStates))
            cookies.append(xcb_grab_key_checked(m_connection, 0, m_root, modifiers | lock, keycode,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        bool refused = false;
        // failed() comes first in the expression so that it runs for each cookie; the other way
        // round, errors after the first refusal would go uncollected.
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
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
        if (mapping->request != XCB_MAPPING_POINTER) keyboardChanged();
        return false; // the toolkit reads its keyboard again too
    }
    if (m_xkbFirstEvent && type == m_xkbFirstEvent) {
        // Every keyboard extension event has its own kind in the second byte.
        switch (event->pad0) {
        case XCB_XKB_NEW_KEYBOARD_NOTIFY:
        case XCB_XKB_MAP_NOTIFY:
            keyboardChanged();
            break;
        case XCB_XKB_STATE_NOTIFY: {
            const auto* state = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
            // State notices also come for modifiers; only a group other than the one last read
            // calls for a rebind.
            if ((state->changed & XCB_XKB_STATE_PART_GROUP_STATE) && state->group != m_group)
                keyboardChanged();
            break;
        }
        default:
            break;
        }
        return false;
    }
    if (m_grabs.isEmpty() || (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)) return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (key->event != m_root) return false;
    // Ctrl+Alt with Num Lock on arrives as 0x1c; without the ignored 0x12 it is 0x0c, the mask
    // stored in the grab. Mouse button bits fall away too.
    const std::uint16_t modifiers =
        key->state & ~m_ignoredModifiers &
        (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4);
    bool ours = false;
    for (const Grab& g : std::as_const(m_grabs)) {
        if (g.keycode != key->detail) continue;
        if (type == XCB_KEY_RELEASE) {
            // The modifiers may have been let go first: the key alone ends the press.
            ours = ours || m_held.remove(g.action);
            // Kept for the repeat test below. Its unsigned difference holds across the wrap of the
            // server's clock: 0xffffffff to 0 is 1.
            m_releasedKeycode = key->detail;
            m_releaseTime = key->time;
        } else if (g.modifiers == modifiers) {
            // A held key comes back as presses, each right after a release of the same key
            // (the server stamps the two within a millisecond), or, where the client asked
            // the server to tell repeats, as presses without releases between them.
            const bool repeat =
                m_held.contains(g.action) ||
                (m_releasedKeycode == key->detail && std::uint32_t(key->time - m_releaseTime) <= 1);
            m_held.insert(g.action);
            // For a release and a press both stamped 5000 the difference is 0, a repeat: a toggle
            // stays silent and a move acts again. A press 120 ms after the release counts as new.
            if (!repeat || g.repeats) emit activated(g.action);
            // Returns at once because a slot may have rebound the keys and changed m_grabs, which
            // the loop is running over.
            return true;
        }
    }
    return ours;
}
