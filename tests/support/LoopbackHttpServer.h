// An HTTP server on 127.0.0.1 for the transfer's tests. It serves one connection per
// scripted reply, in order: it takes the request whole (headers and a body of the
// length they give), keeps it, sends the reply's bytes (at once, or trickled one at a
// time) and then closes, or stalls until the client goes away or the server is
// destroyed. Given a certificate it speaks TLS. Every wait is bounded.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support
{

// A fresh key and a certificate signed with it, naming dnsName and, when asked,
// 127.0.0.1: a server shows it, a client trusts it.
class TestCertificate
{
public:
    TestCertificate(const std::string& dnsName, bool loopbackAddress);
    const std::string& CertificatePem() const { return mCertificate; }
    const std::string& KeyPem() const { return mKey; }

private:
    std::string mCertificate;
    std::string mKey;
};

class LoopbackHttpServer
{
public:
    struct Reply
    {
        std::string bytes;
        bool stall = false; // keep the connection open after the bytes
        bool held = false;  // send the bytes only once Release() was called
        bool cut = false;   // over TLS: close without telling the client, as an attacker would
        int trickleMs = 0;  // send the bytes one at a time, this far apart
    };

    explicit LoopbackHttpServer(std::vector<Reply> replies, const TestCertificate* tls = nullptr);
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
    struct Channel;

    void Serve();
    void Converse(Channel& channel, const Reply& reply);

    std::vector<Reply> mReplies;
    // The certificate and key of a TLS server; empty for plain HTTP.
    std::string mCertificate;
    std::string mKey;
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
