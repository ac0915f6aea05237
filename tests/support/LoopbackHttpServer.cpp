#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support
{

namespace
{

constexpr int kSliceMs = 20;
constexpr int kMaxWaitMs = 5000;

int ListenOnLoopback(int& port)
{
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener, 4) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    {
        if (listener >= 0)
            close(listener);
        return -1;
    }
    port = ntohs(address.sin_port);
    return listener;
}

// Waits a slice for the socket; true when it is readable (or closed).
bool Readable(int socket)
{
    pollfd entry{socket, POLLIN, 0};
    return poll(&entry, 1, kSliceMs) > 0;
}

// The request is whole once its headers ended and the body they announce arrived.
bool RequestComplete(const std::string& request)
{
    const size_t end = request.find("\r\n\r\n");
    if (end == std::string::npos)
        return false;
    const size_t length = request.find("Content-Length: ");
    const size_t body = length == std::string::npos || length > end
                            ? 0
                            : size_t(std::atol(request.c_str() + length + 16));
    return request.size() >= end + 4 + body;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(std::vector<Reply> replies) : mReplies(std::move(replies))
{
    mListener = ListenOnLoopback(mPort);
    if (mListener >= 0)
        mThread = std::thread(&LoopbackHttpServer::Serve, this);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    mStop = true;
    if (mThread.joinable())
        mThread.join();
    if (mListener >= 0)
        close(mListener);
}

std::string LoopbackHttpServer::Address() const
{
    return "127.0.0.1:" + std::to_string(mPort);
}

std::vector<std::string> LoopbackHttpServer::Requests() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mRequests;
}

bool LoopbackHttpServer::WaitForRequests(size_t count) const
{
    for (int waited = 0; waited < kMaxWaitMs; waited += kSliceMs)
    {
        if (Requests().size() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
    }
    return false;
}

void LoopbackHttpServer::Serve()
{
    for (const Reply& reply : mReplies)
    {
        int connection = -1;
        while (!mStop && connection < 0)
            if (Readable(mListener))
                connection = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return;
        ++mConnections;
        Converse(connection, reply);
        close(connection);
    }
}

void LoopbackHttpServer::Converse(int connection, const Reply& reply)
{
    std::string request;
    char piece[4096];
    // The budget runs down only while nothing arrives.
    for (int waited = 0; !mStop && !RequestComplete(request) && waited < kMaxWaitMs;)
    {
        if (!Readable(connection))
        {
            waited += kSliceMs;
            continue;
        }
        const ssize_t got = recv(connection, piece, sizeof(piece), 0);
        if (got <= 0)
            break;
        request.append(piece, size_t(got));
    }
    {
        std::lock_guard<std::mutex> guard(mLock);
        mRequests.push_back(request);
    }
    while (reply.held && !mReleased && !mStop)
        std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
    for (size_t sent = 0; sent < reply.bytes.size();)
    {
        const ssize_t part =
            send(connection, reply.bytes.data() + sent, reply.bytes.size() - sent, MSG_NOSIGNAL);
        if (part <= 0)
            return;
        sent += size_t(part);
    }
    // A stalled connection stays until the client lets it go.
    while (reply.stall && !mStop)
        if (Readable(connection) && recv(connection, piece, sizeof(piece), 0) <= 0)
            return;
}

int UnusedLoopbackPort()
{
    int port = 0;
    const int listener = ListenOnLoopback(port);
    if (listener >= 0)
        close(listener);
    return port;
}

} // namespace testing_support
