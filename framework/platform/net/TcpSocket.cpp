/*
 * Wraps a non-blocking IPv4 TCP socket that can carry a GnuTLS client session on the same
 * descriptor. Connect resolves the host and starts the connection. The caller then waits for
 * writing with Wait and asks Connected for the outcome. StartTls builds credentials and a session
 * bound to mSocket, and Handshake is called again and again, each unfinished step naming the
 * direction to Wait for. Once mTls is set, Send and Receive go through the session instead of the
 * raw socket. Close drops the session before closing the descriptor, and the trust file named by
 * TrustOnly is shared by every socket under a lock.
 */
#include "TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <gnutls/gnutls.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform
{

namespace
{

// Guards gTrustFile between TrustOnly and StartTls on any thread; an empty name means the system's
// authorities.
std::mutex gTrustLock;
std::string gTrustFile;

// Returns a copy taken under the lock, so StartTls works with one name throughout even if
// TrustOnly changes it meanwhile.
std::string TrustFile()
{
    std::lock_guard<std::mutex> guard(gTrustLock);
    return gTrustFile;
}

bool IsAddressLiteral(const std::string& host)
{
    in_addr address;
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

} // namespace

// Owns the session and its credentials; the destructor frees the session before the credentials it
// was given.
struct TcpSocket::Tls
{
    gnutls_certificate_credentials_t credentials = nullptr;
    gnutls_session_t session = nullptr;
    // Kept for the certificate check, which reads it during the handshake.
    std::string host;

    ~Tls()
    {
        if (session)
            gnutls_deinit(session);
        if (credentials)
            gnutls_certificate_free_credentials(credentials);
    }

    // The direction a call that would block waits for.
    TlsStep Blocked() const
    {
        // gnutls_record_get_direction gives 1 when the interrupted call was writing and 0 when it
        // was reading.
        return gnutls_record_get_direction(session) ? TlsStep::WantWrite : TlsStep::WantRead;
    }
};

TcpSocket::TcpSocket() = default;

TcpSocket::~TcpSocket()
{
    Close();
}

void TcpSocket::TrustOnly(const std::string& pemFile)
{
    std::lock_guard<std::mutex> guard(gTrustLock);
    gTrustFile = pemFile;
}

bool TcpSocket::StartTls(const std::string& host)
{
    if (mSocket < 0 || host.empty())
        return false;
    // The session is built in a local and moved into mTls only at the end, so any failure leaves
    // the socket without TLS and frees what was allocated.
    auto tls = std::make_unique<Tls>();
    tls->host = host;
    if (gnutls_certificate_allocate_credentials(&tls->credentials) != GNUTLS_E_SUCCESS)
        return false;
    const std::string trustFile = TrustFile();
    // Both calls return the number of certificates loaded or a negative error, so zero and errors
    // alike fail below.
    const int authorities = trustFile.empty()
                                ? gnutls_certificate_set_x509_system_trust(tls->credentials)
                                : gnutls_certificate_set_x509_trust_file(
                                      tls->credentials, trustFile.c_str(), GNUTLS_X509_FMT_PEM);
    // Without a single authority no peer could be trusted.
    if (authorities <= 0)
        return false;
    if (gnutls_init(&tls->session, GNUTLS_CLIENT | GNUTLS_NONBLOCK) != GNUTLS_E_SUCCESS ||
        gnutls_set_default_priority(tls->session) != GNUTLS_E_SUCCESS ||
        gnutls_credentials_set(tls->session, GNUTLS_CRD_CERTIFICATE, tls->credentials) !=
            GNUTLS_E_SUCCESS)
        return false;
    // A server name goes out only for names; an address is checked against the
    // certificate's addresses.
    if (!IsAddressLiteral(host) &&
        gnutls_server_name_set(tls->session, GNUTLS_NAME_DNS, host.data(), host.size()) !=
            GNUTLS_E_SUCCESS)
        return false;
    // Makes the handshake fail unless the chain verifies and names the host; it points at the
    // member string, which lives as long as the session.
    gnutls_session_set_verify_cert(tls->session, tls->host.c_str(), 0);
    // GnuTLS reads and writes the descriptor itself; with a non-blocking socket and
    // GNUTLS_NONBLOCK its calls return would-block codes instead of waiting.
    gnutls_transport_set_int(tls->session, mSocket);
    mTls = std::move(tls);
    return true;
}

TlsStep TcpSocket::Handshake()
{
    if (!mTls)
        return TlsStep::Failed;
    // Each call advances as far as the socket allows; the caller waits in the returned direction
    // and calls again.
    const int result = gnutls_handshake(mTls->session);
    if (result == GNUTLS_E_SUCCESS)
        return TlsStep::Done;
    // Would-block, interrupted and warning alerts leave the handshake to go on.
    return gnutls_error_is_fatal(result) ? TlsStep::Failed : mTls->Blocked();
}

ConnectStart TcpSocket::Connect(const std::string& host, int port)
{
    // Any earlier connection and TLS session are dropped first, so a reused object starts clean.
    Close();
    // Non-blocking from the start, so connect returns at once instead of waiting for the peer.
    mSocket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (mSocket < 0)
        return ConnectStart::SocketFailed;

    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Only the first IPv4 result is tried; any others are ignored.
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return ConnectStart::HostNotFound;
    sockaddr_in address;
    // With AF_INET hints the first result is a sockaddr_in, so exactly its size is copied.
    std::memcpy(&address, found->ai_addr, sizeof(address));
    freeaddrinfo(found);
    address.sin_port = htons(uint16_t(port));

    // A connect may finish at once (0); EINPROGRESS means it goes on in the background and has
    // finished or failed once the socket is writable.
    if (connect(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 ||
        errno == EINPROGRESS)
        return ConnectStart::Started;
    return ConnectStart::Refused;
}

SocketWait TcpSocket::Wait(bool read, bool write, int timeoutMs)
{
    // Data the TLS layer already holds is not seen by poll.
    if (read && mTls && gnutls_record_check_pending(mTls->session) > 0)
        return SocketWait::Ready;
    pollfd entry = {};
    entry.fd = mSocket;
    entry.events = short((read ? POLLIN : 0) | (write ? POLLOUT : 0));
    int ready;
    // Retries after a signal, starting the full timeout again each time.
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
    // Reached when waiting only to write, or when nothing readable was reported: an error or
    // hang-up then ends the wait as Failed.
    if (entry.revents & (POLLERR | POLLHUP | POLLNVAL))
        return SocketWait::Failed;
    return SocketWait::Ready;
}

bool TcpSocket::Connected()
{
    // SO_ERROR holds the outcome of the background connect; 0 means it was made.
    int error = 0;
    socklen_t size = sizeof(error);
    return getsockopt(mSocket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

long TcpSocket::Send(const char* data, size_t length)
{
    if (mTls)
    {
        // Non-fatal GnuTLS codes such as would-block or interrupted read as 0, so the caller waits
        // and tries again.
        const ssize_t sent = gnutls_record_send(mTls->session, data, length);
        if (sent < 0)
            return gnutls_error_is_fatal(int(sent)) ? kFailed : 0;
        return long(sent);
    }
    const ssize_t sent = send(mSocket, data, length, MSG_NOSIGNAL);
    if (sent < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : kFailed;
    return long(sent);
}

long TcpSocket::Receive(char* buffer, size_t size)
{
    if (mTls)
    {
        // 0 is the peer's orderly TLS close; a connection cut without it comes back as a fatal
        // code and so as kFailed.
        const ssize_t got = gnutls_record_recv(mTls->session, buffer, size);
        if (got == 0)
            return kClosed;
        if (got > 0)
            return long(got);
        return gnutls_error_is_fatal(int(got)) ? kFailed : 0;
    }
    // recv returns 0 only on the peer's orderly shutdown, which is reported as kClosed.
    const ssize_t got = recv(mSocket, buffer, size, 0);
    if (got < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : kFailed;
    return got == 0 ? kClosed : long(got);
}

void TcpSocket::Close()
{
    // The session is reset first because it still uses the descriptor.
    mTls.reset();
    if (mSocket >= 0)
        close(mSocket);
    mSocket = -1;
}

} // namespace platform
