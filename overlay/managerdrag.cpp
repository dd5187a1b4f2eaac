#include "overlay/managerdrag.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace
{
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// The directions of _NET_WM_MOVERESIZE.
constexpr std::uint32_t kMove = 8;
constexpr std::uint32_t kCancel = 11;

std::uint32_t directionFor(Qt::Edges edges)
{
    const bool top = edges & Qt::TopEdge, bottom = edges & Qt::BottomEdge;
    const bool left = edges & Qt::LeftEdge, right = edges & Qt::RightEdge;
    if (top) return left ? 0 : right ? 2 : 1;
    if (bottom) return left ? 6 : right ? 4 : 5;
    if (right) return 3;
    if (left) return 7;
    return kMove;
}

xcb_connection_t* x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window)
{
    Reply<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return g ? g->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The window manager lists `wanted` among what it supports.
bool supported(xcb_connection_t* c, xcb_window_t root, xcb_atom_t wanted)
{
    const xcb_atom_t list = atom(c, "_NET_SUPPORTED");
    if (list == XCB_ATOM_NONE) return false;
    Reply<xcb_get_property_reply_t> p(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, list, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!p || p->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(p.get()));
    const int count = xcb_get_property_value_length(p.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == wanted) return true;
    return false;
}

// `global` in the X server's own pixels: Qt's screen coordinates keep each screen's origin
// and scale what lies beyond it.
QPoint nativePoint(const QWindow* window, QPoint global)
{
    const QScreen* screen = window->screen();
    if (!screen) return global;
    const QPoint origin = screen->geometry().topLeft();
    return origin + (QPointF(global - origin) * screen->devicePixelRatio()).toPoint();
}

void sendMoveResize(xcb_connection_t* c, xcb_window_t window, xcb_window_t root,
                    xcb_atom_t moveResize, QPoint at, std::uint32_t direction)
{
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = moveResize;
    e.data.data32[0] = std::uint32_t(at.x());
    e.data.data32[1] = std::uint32_t(at.y());
    e.data.data32[2] = direction;
    e.data.data32[3] = XCB_BUTTON_INDEX_1;
    e.data.data32[4] = 1; // from an ordinary application
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
}

// A release of the left button where the pointer is, to the window managers that listen on
// the root window.
void sendLeftRelease(xcb_connection_t* c, xcb_window_t window, xcb_window_t root)
{
    Reply<xcb_query_pointer_reply_t> p(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, window), nullptr));
    xcb_button_release_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_BUTTON_RELEASE;
    e.detail = XCB_BUTTON_INDEX_1;
    e.time = XCB_CURRENT_TIME;
    e.root = root;
    e.event = root;
    e.child = XCB_WINDOW_NONE;
    if (p) {
        e.root_x = e.event_x = p->root_x;
        e.root_y = e.event_y = p->root_y;
    }
    e.state = XCB_BUTTON_MASK_1; // as it was just before the release
    e.same_screen = 1;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_BUTTON_RELEASE, reinterpret_cast<const char*>(&e));
}
} // namespace

bool startManagerDrag(QWindow* window, QPoint global, Qt::Edges edges)
{
    if (!window) return false;
    xcb_connection_t* c = x11Connection();
    // Elsewhere Qt's own request, which starts from wherever the pointer is.
    if (!c) {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) return false;
        return edges ? window->startSystemResize(edges) : window->startSystemMove();
    }
    // Not Qt's own request on X11: it names the last pointer event's point in the window
    // mapped through where the window is now, off by however far the window has just been
    // moved to follow the pointer; here the point is the pointer's own.
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = rootOf(c, id);
    const xcb_atom_t moveResize = atom(c, "_NET_WM_MOVERESIZE");
    if (root == XCB_WINDOW_NONE || moveResize == XCB_ATOM_NONE || !supported(c, root, moveResize))
        return false;
    // The press's own hold on the pointer would keep it from the window manager.
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    sendMoveResize(c, id, root, moveResize, nativePoint(window, global), directionFor(edges));
    xcb_flush(c);
    return true;
}

bool leftButtonHeld(QWindow* window)
{
    xcb_connection_t* c = window ? x11Connection() : nullptr;
    if (!c) return true;
    Reply<xcb_query_pointer_reply_t> p(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, xcb_window_t(window->winId())), nullptr));
    return !p || (p->mask & XCB_BUTTON_MASK_1);
}

void cancelManagerDrag(QWindow* window)
{
    xcb_connection_t* c = window ? x11Connection() : nullptr;
    if (!c) return;
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = rootOf(c, id);
    const xcb_atom_t moveResize = atom(c, "_NET_WM_MOVERESIZE");
    if (root == XCB_WINDOW_NONE || moveResize == XCB_ATOM_NONE) return;
    sendMoveResize(c, id, root, moveResize, QPoint(), kCancel);
    // Some managers (xfwm4) end the drag at the stop only to wait, still holding the pointer,
    // for the release they never had, which then takes the user's next click: it is passed
    // on to them behind the stop. Sent after a drag the manager ended itself, it finds it
    // holding nothing and is nothing to it either.
    sendLeftRelease(c, id, root);
    xcb_flush(c);
}
