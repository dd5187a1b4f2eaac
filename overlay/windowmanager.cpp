/*
 * Asks the X server, over Qt's own xcb connection, for the window manager's name and compares it
 * with one known name. The queries wait for their replies and run again at each call, so a changed
 * manager is noticed. A failed step gives an empty name, and so the answer false.
 */
#include "overlay/windowmanager.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace
{
// xcb hands its replies over as malloc memory that the caller must free.
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atom(xcb_connection_t* c, const QByteArray& name)
{
    // The 1 asks for existing atoms only: an unknown name gives XCB_NONE, not a new atom.
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, quint16(name.size()), name.constData()), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_NONE);
}

// The window manager's name as it gives it on its check window; empty when there is none.
QByteArray windowManagerName()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return {};
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t name = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    if (check == XCB_NONE || name == XCB_NONE || utf8 == XCB_NONE) return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return {};
    const auto windowProperty = [&](xcb_window_t w) -> xcb_window_t {
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
        // A missing property has format 0 and is turned away before its value is read.
        if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) != 4) return XCB_NONE;
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
    };
    // The check window names itself too: a stale property left by a manager gone names none.
    const xcb_window_t wm = windowProperty(screen->root);
    if (wm == XCB_NONE || windowProperty(wm) != wm) return {};
    // The 64 counts four-byte units, so at most 256 bytes of the name are read.
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, wm, name, utf8, 0, 64), nullptr));
    if (!r) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())),
                      xcb_get_property_value_length(r.get()));
}
} // namespace

bool windowManagerMinimisesAnyDialog()
{
    // The whole name must match, case included.
    return windowManagerName() == "Openbox";
}
