#include "MessageBoxCloser.h"

#include "CloseRequest.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace platform
{

namespace
{

// How long a box not yet shown, or not yet gone, waits to be asked again.
constexpr int kAskAgainMs = 50;

struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// The answer to a request; null for an error (a window gone meanwhile), which is let go.
template <typename Result, typename Cookie>
Reply<Result> Take(xcb_connection_t* connection, Cookie cookie,
                   Result* (*reply)(xcb_connection_t*, Cookie, xcb_generic_error_t**))
{
    xcb_generic_error_t* error = nullptr;
    Reply<Result> result(reply(connection, cookie, &error));
    std::free(error);
    return result;
}

// The dialog windows on the X server, as SDL's boxes make them: of the dialog type, titled
// in _NET_WM_NAME and transient for the window that owns them. A connection of its own,
// through xcb, whose errors come back with the requests instead of to Xlib's handler of
// the whole process.
class XDialogs
{
public:
    XDialogs()
    {
        int screen = 0;
        mConnection = xcb_connect(nullptr, &screen);
        if (xcb_connection_has_error(mConnection))
            return;
        xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(mConnection));
        for (int i = 0; i < screen && roots.rem > 0; ++i)
            xcb_screen_next(&roots);
        if (roots.rem > 0)
            mRoot = roots.data->root;
        mProtocols = Atom("WM_PROTOCOLS");
        mDelete = Atom("WM_DELETE_WINDOW");
        mName = Atom("_NET_WM_NAME");
        mUtf8 = Atom("UTF8_STRING");
        mType = Atom("_NET_WM_WINDOW_TYPE");
        mDialog = Atom("_NET_WM_WINDOW_TYPE_DIALOG");
    }
    ~XDialogs() { xcb_disconnect(mConnection); }
    XDialogs(const XDialogs&) = delete;
    XDialogs& operator=(const XDialogs&) = delete;

    // Asks each dialog of the title that the owner (0: any window) owns to close, as a
    // window manager does; true when there was one.
    bool Close(const std::string& title, uint32_t owner)
    {
        bool asked = false;
        for (const xcb_window_t window : Dialogs())
        {
            if (Title(window) != title || (owner != 0 && Owner(window) != owner))
                continue;
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = mProtocols;
            message.data.data32[0] = mDelete;
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(mConnection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&message));
            asked = true;
        }
        xcb_flush(mConnection);
        return asked;
    }

private:
    xcb_atom_t Atom(const char* name)
    {
        const auto answer =
            Take(mConnection, xcb_intern_atom(mConnection, 0, uint16_t(strlen(name)), name),
                 xcb_intern_atom_reply);
        return answer ? answer->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // Every window, each level of the tree asked at once: a window manager puts the
    // windows it frames below the root.
    std::vector<xcb_window_t> Windows()
    {
        std::vector<xcb_window_t> all;
        std::vector<xcb_window_t> level;
        if (mRoot != XCB_WINDOW_NONE)
            level.push_back(mRoot);
        while (!level.empty())
        {
            std::vector<xcb_query_tree_cookie_t> asked;
            for (const xcb_window_t window : level)
                asked.push_back(xcb_query_tree(mConnection, window));
            level.clear();
            for (const xcb_query_tree_cookie_t cookie : asked)
            {
                const auto tree = Take(mConnection, cookie, xcb_query_tree_reply);
                if (!tree)
                    continue;
                const xcb_window_t* children = xcb_query_tree_children(tree.get());
                level.insert(level.end(), children,
                             children + xcb_query_tree_children_length(tree.get()));
            }
            all.insert(all.end(), level.begin(), level.end());
        }
        return all;
    }

    std::vector<xcb_window_t> Dialogs()
    {
        const std::vector<xcb_window_t> windows = Windows();
        std::vector<xcb_get_property_cookie_t> asked;
        for (const xcb_window_t window : windows)
            asked.push_back(xcb_get_property(mConnection, 0, window, mType, XCB_ATOM_ATOM, 0, 16));
        std::vector<xcb_window_t> dialogs;
        for (size_t i = 0; i < windows.size(); ++i)
        {
            const auto types = Take(mConnection, asked[i], xcb_get_property_reply);
            if (!types)
                continue;
            const auto* type = static_cast<const xcb_atom_t*>(xcb_get_property_value(types.get()));
            const int count = xcb_get_property_value_length(types.get()) / 4;
            for (int k = 0; k < count; ++k)
            {
                if (type[k] == mDialog)
                    dialogs.push_back(windows[i]);
            }
        }
        return dialogs;
    }

    std::string Title(xcb_window_t window)
    {
        const auto name = Take(mConnection,
                               xcb_get_property(mConnection, 0, window, mName, mUtf8, 0, 1024),
                               xcb_get_property_reply);
        if (!name)
            return {};
        const auto* text = static_cast<const char*>(xcb_get_property_value(name.get()));
        return std::string(text, size_t(xcb_get_property_value_length(name.get())));
    }

    uint32_t Owner(xcb_window_t window)
    {
        const auto owner =
            Take(mConnection,
                 xcb_get_property(mConnection, 0, window, XCB_ATOM_WM_TRANSIENT_FOR,
                                  XCB_ATOM_WINDOW, 0, 1),
                 xcb_get_property_reply);
        if (!owner || xcb_get_property_value_length(owner.get()) != 4)
            return 0;
        return *static_cast<const uint32_t*>(xcb_get_property_value(owner.get()));
    }

    xcb_connection_t* mConnection = nullptr;
    xcb_window_t mRoot = XCB_WINDOW_NONE;
    xcb_atom_t mProtocols = XCB_ATOM_NONE;
    xcb_atom_t mDelete = XCB_ATOM_NONE;
    xcb_atom_t mName = XCB_ATOM_NONE;
    xcb_atom_t mUtf8 = XCB_ATOM_NONE;
    xcb_atom_t mType = XCB_ATOM_NONE;
    xcb_atom_t mDialog = XCB_ATOM_NONE;
};

// The X window of the program's window; 0 when it has none.
uint32_t XWindowOf(const Window* window)
{
    SDL_Window* sdlWindow = window ? SDL_GetWindowFromID(window->Id()) : nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdlWindow || !SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return uint32_t(info.info.x11.window);
}

// Waits until one of the descriptors can be read, for at most timeoutMs (-1: no limit);
// true when one can.
bool AwaitReadable(pollfd* waits, nfds_t count, int timeoutMs)
{
    for (;;)
    {
        const int ready = poll(waits, count, timeoutMs);
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}

} // namespace

MessageBoxCloser::MessageBoxCloser(const std::string& caption, const Window* owner)
    : mCaption(caption), mOwner(XWindowOf(owner))
{
    // Without the session's end to wait for there is nothing to watch.
    if (SessionEndDescriptor() < 0 || pipe2(mAnswered, O_CLOEXEC) != 0)
        return;
    std::future<void> watching = mWatching.get_future();
    mThread = std::thread(&MessageBoxCloser::Watch, this);
    watching.wait();
}

MessageBoxCloser::~MessageBoxCloser()
{
    Finish();
    for (const int fd : mAnswered)
    {
        if (fd >= 0)
            close(fd);
    }
}

bool MessageBoxCloser::Finish()
{
    if (mThread.joinable())
    {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(mAnswered[1], &byte, 1);
        mThread.join();
    }
    return mClosed.load();
}

void MessageBoxCloser::Watch()
{
    pollfd waits[2] = {{mAnswered[0], POLLIN, 0}, {SessionEndDescriptor(), POLLIN, 0}};
    mWatching.set_value();
    if (!AwaitReadable(waits, 2, -1) || waits[0].revents != 0)
        return;
    // The box may not be on the screen yet, and a box asked to close takes a moment to go.
    XDialogs dialogs;
    do
    {
        if (dialogs.Close(mCaption, mOwner))
            mClosed.store(true);
    } while (!AwaitReadable(waits, 1, kAskAgainMs));
}

} // namespace platform
