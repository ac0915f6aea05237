// A TCP connection for the HTTP transfer's worker: non-blocking, with every wait
// bounded by the caller, so that a peer that stalls cannot hold the worker. Host names
// are resolved with getaddrinfo (IPv4, as the transfer's addresses are). A connection
// can be made private with TLS (GnuTLS): the peer must show a certificate that chains
// to a trusted authority and names the host, or nothing is sent.
#pragma once

#include <cstddef>
#include <memory>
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

enum class TlsStep
{
    Done,
    WantRead,  // wait until readable, then call again
    WantWrite, // wait until writable, then call again
    Failed,    // no agreement, or a certificate that is not trusted for the host
};

class TcpSocket
{
public:
    TcpSocket();
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    ConnectStart Connect(const std::string& host, int port);
    // Waits at most timeoutMs until the socket can be read (or the peer closed it) or
    // written.
    SocketWait Wait(bool read, bool write, int timeoutMs);
    // After a wait for writing ended Ready: whether the connection was made.
    bool Connected();

    // Begins TLS over the connection made to host; false when no session could be set up.
    // Handshake is then called, waiting as it asks, until it is Done; from then on Send
    // and Receive carry the data encrypted.
    bool StartTls(const std::string& host);
    TlsStep Handshake();
    // The authorities TLS peers are checked against: the system's, or only those of
    // this PEM file when one is named (empty: the system's again).
    static void TrustOnly(const std::string& pemFile);
    static constexpr long kClosed = -1;
    static constexpr long kFailed = -2;

    // Bytes sent, 0 when the socket would block, kFailed.
    long Send(const char* data, size_t length);
    // Bytes received, 0 when none are waiting, kClosed when the peer closed the
    // connection, kFailed. A TLS peer that closes without saying so may have been cut
    // off: that is kFailed.
    long Receive(char* buffer, size_t size);
    void Close();
    bool IsOpen() const { return mSocket >= 0; }

private:
    struct Tls;

    int mSocket = -1;
    std::unique_ptr<Tls> mTls;
};

} // namespace platform
