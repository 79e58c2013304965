/*
 * Asks an X11 window manager which frame it would draw around a window and waits for the answer in
 * the calling thread. Qt's own X11 connection is used; without one, or when the manager does not
 * list the request as supported, empty margins come back at once. Otherwise a message goes to the
 * root window and the window's property is read over and over until it holds four values or the
 * deadline passes.
 */
#include "vcl/qt/frame_extents.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace vcl::qt {

namespace {

// xcb hands over replies allocated with malloc, so the caller must release them with free, not
// delete.
struct Free {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

// The zero asks the server to create a missing atom, so XCB_ATOM_NONE here stands for a failed
// request.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

Reply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                         xcb_atom_t type, std::uint32_t length) {
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, length), nullptr));
}

bool Supported(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature) {
    // The length is counted in 32-bit units, so up to 1024 atoms are read.
    const auto reply = Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024);
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, four to an atom.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == feature) return true;
    return false;
}

}  // namespace

QMargins ExpectedFrameMargins(QWidget* window) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || !Supported(connection, root, request)) return {};

    // winId creates the system window if there is none yet, which gives the request an id before
    // the window is mapped.
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The answer is a property on the window; a window manager that takes
    // longer than a moment is not waited for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    do {
        const auto reply = Property(connection, id, extents, XCB_ATOM_CARDINAL, 4);
        // Until the manager has answered the property is missing or has another size; four 32-bit
        // values make 16 bytes.
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 16) {
            // QMargins takes left, top, right, bottom, hence the swapped middle indexes: 1, 2, 30,
            // 4 becomes left 1, top 30, right 2, bottom 4.
            const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
            // left, right, top, bottom
            return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]), static_cast<int>(value[1]),
                            static_cast<int>(value[3]));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return {};
}

}  // namespace vcl::qt
