#include "TcpSocket.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform
{

TcpSocket::~TcpSocket()
{
    Close();
}

ConnectStart TcpSocket::Connect(const std::string& host, int port)
{
    Close();
    mSocket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (mSocket < 0)
        return ConnectStart::SocketFailed;

    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return ConnectStart::HostNotFound;
    sockaddr_in address;
    std::memcpy(&address, found->ai_addr, sizeof(address));
    freeaddrinfo(found);
    address.sin_port = htons(uint16_t(port));

    if (connect(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 ||
        errno == EINPROGRESS)
        return ConnectStart::Started;
    return ConnectStart::Refused;
}

SocketWait TcpSocket::Wait(bool read, bool write, int timeoutMs)
{
    pollfd entry = {};
    entry.fd = mSocket;
    entry.events = short((read ? POLLIN : 0) | (write ? POLLOUT : 0));
    int ready;
    do
        ready = poll(&entry, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return SocketWait::Failed;
    if (ready == 0)
        return SocketWait::TimedOut;
    // A closed peer with data left is read to its end; Receive then reports the close.
    if (read && (entry.revents & (POLLIN | POLLHUP)))
        return SocketWait::Ready;
    if (entry.revents & (POLLERR | POLLHUP | POLLNVAL))
        return SocketWait::Failed;
    return SocketWait::Ready;
}

bool TcpSocket::Connected()
{
    int error = 0;
    socklen_t size = sizeof(error);
    return getsockopt(mSocket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

long TcpSocket::Send(const char* data, size_t length)
{
    const ssize_t sent = send(mSocket, data, length, MSG_NOSIGNAL);
    if (sent < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : kFailed;
    return long(sent);
}

long TcpSocket::Receive(char* buffer, size_t size)
{
    const ssize_t got = recv(mSocket, buffer, size, 0);
    if (got < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : kFailed;
    return got == 0 ? kClosed : long(got);
}

void TcpSocket::Close()
{
    if (mSocket >= 0)
        close(mSocket);
    mSocket = -1;
}

} // namespace platform
