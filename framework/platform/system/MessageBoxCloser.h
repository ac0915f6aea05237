// A system message box must not outlast the user's session. The box blocks the thread
// that gives it (SDL's box on X11 even runs in a process of its own, which a signal to
// the program does not reach), so while it is open a thread of its own waits for the
// session's end and then asks the box to close, as the desktop asks every window at a
// logout. The box then answers as if its window had been closed.
#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <string>
#include <thread>

namespace platform
{

class Window;

class MessageBoxCloser
{
public:
    // Watches for the box of that caption that the window (null: none) owns; the thread
    // that gives the box makes the closer just before.
    MessageBoxCloser(const std::string& caption, const Window* owner);
    ~MessageBoxCloser();
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

    // The box has been answered: ends the watch. True when the session's end closed it.
    bool Finish();

private:
    void Watch();

    std::string mCaption;
    uint32_t mOwner = 0; // the owner's X window; 0 for none
    // Written once the box has been answered.
    int mAnswered[2] = {-1, -1};
    std::atomic<bool> mClosed{false};
    // Kept once the watch has begun: SDL gives the box from a copy of the process, and a
    // copy made while the new thread still set itself up could inherit the allocator
    // locked by it.
    std::promise<void> mWatching;
    std::thread mThread;
};

} // namespace platform
