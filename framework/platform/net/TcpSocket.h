// A TCP connection for the HTTP transfer's worker: non-blocking, with every wait
// bounded by the caller, so that a peer that stalls cannot hold the worker. Host names
// are resolved with getaddrinfo (IPv4, as the transfer's addresses are).
#pragma once

#include <cstddef>
#include <string>

namespace platform
{

enum class ConnectStart
{
    Started,      // the connection is being made: wait until writable, then ask ConnectError
    SocketFailed, // no socket could be made
    HostNotFound,
    Refused, // the connection could not even be started
};

enum class SocketWait
{
    Ready,
    TimedOut,
    Failed, // the socket reported an error or hang-up while waiting to write
};

class TcpSocket
{
public:
    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    ConnectStart Connect(const std::string& host, int port);
    // Waits at most timeoutMs until the socket can be read (or the peer closed it) or
    // written.
    SocketWait Wait(bool read, bool write, int timeoutMs);
    // After a wait for writing ended Ready: whether the connection was made.
    bool Connected();
    static constexpr long kClosed = -1;
    static constexpr long kFailed = -2;

    // Bytes sent, 0 when the socket would block, kFailed.
    long Send(const char* data, size_t length);
    // Bytes received, 0 when none are waiting, kClosed when the peer closed the
    // connection, kFailed.
    long Receive(char* buffer, size_t size);
    void Close();
    bool IsOpen() const { return mSocket >= 0; }

private:
    int mSocket = -1;
};

} // namespace platform
