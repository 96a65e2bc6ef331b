/*
 * Reads what an X window manager shows of a widget's window, and sends it pager-style requests.
 * Without ZARVO_TEST_XCB, Ask returns false and Settled returns nothing. Ask sends its message on
 * Qt's own connection. Settled first round-trips Qt's connection. Then, on a separate connection,
 * it watches property changes on the window and discards the events already queued. It sends a
 * _NET_WM_STATE request that changes nothing and waits until _NET_WM_STATE is written. Only then
 * does it read the map state, the geometry, the position on the root and _NET_FRAME_EXTENTS.
 */
#include "WindowManagerLink.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QWidget>

#if ZARVO_TEST_XCB
#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#endif

namespace {

#if ZARVO_TEST_XCB
// The connection Qt draws the program's windows through.
xcb_connection_t *programsConnection()
{
    // There is no application before QGuiApplication exists, and there is no X11 interface on
    // other platforms such as offscreen; both cases give null.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// A connection of the test's own to the same display, which hears the
// window manager's answers without taking events from Qt's.
xcb_connection_t *ownConnection()
{
    // Connects once, on the first call, to the display named by DISPLAY. A failed connection is
    // remembered as null for the rest of the run.
    static xcb_connection_t *own = [] {
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return static_cast<xcb_connection_t *>(nullptr);
        }
        return c;
    }();
    return own;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // With only_if_exists set to 0, the server creates the atom if it does not exist yet. A failed
    // request gives XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// Every request made on `c` before has been handled by the server.
void roundTrip(xcb_connection_t *c)
{
    // The server handles a connection's requests in order, so this reply arrives only after every
    // earlier request has been processed.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool send(xcb_connection_t *c, xcb_window_t window, const char *name, std::initializer_list<quint32> data)
{
    const xcb_atom_t type = atom(c, name);
    if (type == XCB_ATOM_NONE)
        return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    // Format 32 holds five 32-bit words. At most five are copied, and the rest stay zero from the
    // {} initialisation.
    std::copy_n(data.begin(), std::min(data.size(), std::size(event.data.data32)), event.data.data32);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Sent to the root of the connection's first screen with these masks, which is how a client
    // addresses the window manager that selects substructure redirection there.
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    // No reply is awaited, so the request is flushed to leave at once.
    xcb_flush(c);
    return true;
}

// Whether `event` is the window manager writing the state of `window`.
bool isStateWritten(const xcb_generic_event_t *event, xcb_window_t window, xcb_atom_t state)
{
    // The 0x80 bit marks an event that came through SendEvent; masking it off gives the type
    // either way.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    return notify->window == window && notify->atom == state;
}

// Waits on `c` for the window manager to write the state of `window`;
// false when the connection fails or the time is up.
bool waitForState(xcb_connection_t *c, xcb_window_t window, xcb_atom_t state, const QDeadlineTimer &deadline)
{
    for (;;) {
        // Every queued event is examined before the deadline is checked, so a write that arrived
        // just before expiry still counts. Events that do not match are dropped.
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            const bool written = isStateWritten(event, window, state);
            std::free(event);
            if (written)
                return true;
        }
        if (xcb_connection_has_error(c) || deadline.hasExpired())
            return false;
        // Sleeps until the socket is readable or the remaining time runs out (at most Patience),
        // then examines the new events.
        pollfd readable{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&readable, 1, int(std::min<qint64>(deadline.remainingTime(), WindowManagerLink::Patience)));
    }
}
#endif

} // namespace

bool WindowManagerLink::Ask(const QWidget &window, const char *name, std::initializer_list<quint32> data)
{
#if ZARVO_TEST_XCB
    xcb_connection_t *c = programsConnection();
    // internalWinId is zero until Qt has created the native window; this call does not create it.
    return c && window.internalWinId() && send(c, xcb_window_t(window.internalWinId()), name, data);
#else
    Q_UNUSED(window);
    Q_UNUSED(name);
    Q_UNUSED(data);
    return false;
#endif
}

std::optional<WindowManagerLink::Shown> WindowManagerLink::Settled(const QWidget &window)
{
#if ZARVO_TEST_XCB
    xcb_connection_t *program = programsConnection();
    xcb_connection_t *c = program ? ownConnection() : nullptr;
    const auto id = xcb_window_t(window.internalWinId());
    if (!c || !id)
        return std::nullopt;
    // The program's requests reach the server before the question, and the
    // state's writes are heard from before it on: every one heard before
    // the question is let go.
    roundTrip(program);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Each client has its own event mask on a window, so this selection does not change what Qt's
    // connection receives.
    xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
    // The round trip puts the selection into effect and queues any change events from before it,
    // so the loop below can discard them.
    roundTrip(c);
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    while (xcb_generic_event_t *event = xcb_poll_for_event(c))
        std::free(event);
    constexpr quint32 Remove = 0;
    constexpr quint32 FromAPager = 2;
    // The EWMH data words are the action, the first property, a second property (0 for none) and
    // the source indication. Removing a shading the window lacks leaves its state unchanged.
    if (!send(c, id, "_NET_WM_STATE", {Remove, atom(c, "_NET_WM_STATE_SHADED"), 0, FromAPager})
        || !waitForState(c, id, state, QDeadlineTimer(Patience)))
        return std::nullopt;

    // xcb replies are allocated with malloc and are null on error, hence free as the deleter and
    // the checks below.
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &std::free);
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    // A window that is unmapped, or mapped under an unmapped ancestor, is not viewable and gives
    // nothing.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !geometry)
        return std::nullopt;
    // The geometry's x and y are relative to the parent, which is the window manager's frame once
    // it has reparented the window, so the origin is translated to the root.
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, geometry->root, 0, 0), nullptr),
        &std::free);
    if (!place)
        return std::nullopt;
    const QRect inside(place->dst_x, place->dst_y, geometry->width, geometry->height);
    QRect frame = inside;
    // _NET_FRAME_EXTENTS: left, right, top, bottom.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> extents(
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    // Four CARDINALs of 4 bytes each make 16 bytes. A missing or different property leaves the
    // frame equal to the inside.
    if (extents && extents->format == 32 && xcb_get_property_value_length(extents.get()) == 16) {
        const auto *edge = static_cast<const quint32 *>(xcb_get_property_value(extents.get()));
        // For example, an inside of (100,50) 640x480 with extents 5, 5, 20, 5 gives a frame at
        // (95,30) of 650x505.
        frame.adjust(-int(edge[0]), -int(edge[2]), int(edge[1]), int(edge[3]));
    }
    return Shown{inside, frame};
#else
    Q_UNUSED(window);
    return std::nullopt;
#endif
}
