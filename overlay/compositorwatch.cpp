/*
 * Follows the owner of the compositing manager's selection on one X screen, and sets the input
 * shape of windows. The constructor finds the screen, starts the watch and then asks for the
 * present owner; from there nativeEventFilter() passes each owner change to setActive(), which
 * signals only real changes. Where the constructor returns early no filter is installed, and the
 * state stays fixed: active on Wayland, inactive elsewhere. setInputShape() shares no state with
 * the watch.
 */
#include "overlay/compositorwatch.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace
{
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;
} // namespace

CompositorWatch::CompositorWatch(QObject* parent) : QObject(parent)
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) {
        m_active = true;
        return;
    }
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!ext || !ext->present) return;
    // XFixes expects a client to negotiate the version before it makes any other request of the
    // extension.
    Reply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    if (!version) return;

    // The screen the program shows on: the one its display name says.
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    // The parser returns 0 on failure, and screen 0 is then taken. A display name of :0.1 gives
    // screen 1, hence the selection _NET_WM_CM_S1.
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) screen = 0;
    std::free(host);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) return;
    const xcb_window_t root = it.data->root;

    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // The 0 has the server create a missing atom, so a manager that starts later is noticed too.
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, quint16(name.size()), name.constData()), nullptr));
    if (!atom) return;

    // The filter compares events with these fields, so they are set before it is installed. A
    // non-null m_connection also tells the destructor that there is a filter to remove.
    m_connection = c;
    m_selection = atom->atom;
    m_firstEvent = ext->first_event;
    QCoreApplication::instance()->installNativeEventFilter(this);
    xcb_xfixes_select_selection_input(c, root, m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // Asked after the watch has begun: a change in between is not missed.
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr));
    m_active = owner && owner->owner != XCB_NONE;
}

CompositorWatch::~CompositorWatch()
{
    if (m_connection && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CompositorWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!m_connection || eventType != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off.
    if ((e->response_type & 0x7F) != m_firstEvent + XCB_XFIXES_SELECTION_NOTIFY) return false;
    const auto* n = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(e);
    if (n->selection != m_selection) return false;
    // A new owner, or none when the owner's window or connection went away.
    setActive(n->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && n->owner != XCB_NONE);
    return false;
}

void CompositorWatch::setActive(bool active)
{
    if (active == m_active) return;
    // Stored before the signal, so that a slot calling isActive() reads the new state.
    m_active = active;
    emit activeChanged(active);
}

bool setInputShape(QWindow* window, const QRegion& region, bool whole)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window) return false;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_shape_id);
    if (!ext || !ext->present) return false;
    const auto id = xcb_window_t(window->winId());
    if (whole) {
        // No mask removes the input shape; an empty region below instead sends no rectangles, and
        // the window then takes no mouse at all.
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_NONE);
    } else {
        // In device pixels, as Qt gives the window's other shapes.
        const qreal dpr = window->devicePixelRatio();
        std::vector<xcb_rectangle_t> rects;
        rects.reserve(std::size_t(region.rectCount()));
        for (const QRect& r : region) {
            // Edges are rounded, not widths, so that neighbours still meet: at a ratio of 1.5, x 1
            // with width 1 becomes 2 to 3, and the next rectangle starts at 3.
            const int x = int(std::lround(r.x() * dpr)), y = int(std::lround(r.y() * dpr));
            const int w = int(std::lround((r.x() + r.width()) * dpr)) - x;
            const int h = int(std::lround((r.y() + r.height()) * dpr)) - y;
            rects.push_back({qint16(x), qint16(y), quint16(w), quint16(h)});
        }
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                             id, 0, 0, quint32(rects.size()), rects.data());
    }
    // Sends the buffered request now; true means it was sent, not that the server accepted it.
    xcb_flush(c);
    return true;
}
