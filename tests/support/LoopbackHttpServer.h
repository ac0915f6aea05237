// An HTTP server on 127.0.0.1 for the transfer's tests. It serves one connection per
// scripted reply, in order: it takes the request whole (headers and a body of the
// length they give), keeps it, sends the reply's bytes and then closes, or stalls until
// the client goes away or the server is destroyed. Every wait is bounded.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support
{

class LoopbackHttpServer
{
public:
    struct Reply
    {
        std::string bytes;
        bool stall = false; // keep the connection open after the bytes
        bool held = false;  // send the bytes only once Release() was called
    };

    explicit LoopbackHttpServer(std::vector<Reply> replies);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "127.0.0.1:port".
    std::string Address() const;
    // The requests taken so far, one per connection.
    std::vector<std::string> Requests() const;
    int Connections() const { return mConnections; }
    // Waits (at most five seconds) until count requests have been taken.
    bool WaitForRequests(size_t count) const;
    // Lets a held reply go.
    void Release() { mReleased = true; }

private:
    void Serve();
    void Converse(int connection, const Reply& reply);

    std::vector<Reply> mReplies;
    int mListener = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mReleased{false};
    std::atomic<int> mConnections{0};
    mutable std::mutex mLock;
    std::vector<std::string> mRequests;
    std::thread mThread;
};

// A port on 127.0.0.1 where nothing listens.
int UnusedLoopbackPort();

} // namespace testing_support
