/*
 * Runs a small HTTP server on a loopback port for tests. The constructor binds a port the system
 * picks and starts a serving thread that takes one connection per scripted reply, in order. Each
 * connection may switch to TLS using a self-signed certificate made by TestCertificate. It reads
 * one request until the headers and any announced body are in, records that request under the
 * lock, then sends the reply whole or byte by byte, optionally waiting for release first or
 * holding the connection open afterwards. mStop, set by the destructor, ends the waits on that
 * thread.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support
{

namespace
{

// Each poll and sleep waits this long, so mStop and mReleased are noticed within about one slice.
constexpr int kSliceMs = 20;
// Bounds the wait for a request, the TLS handshake, a blocked socket read and WaitForRequests.
constexpr int kMaxWaitMs = 5000;

// Binds port 0 so the system picks a free port, which getsockname then reads back into port. On
// any failure it returns -1 and leaves port unchanged.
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
    // poll reports hang-up and error even when they are not asked for, so a closed peer also
    // counts as readable.
    return poll(&entry, 1, kSliceMs) > 0;
}

// The request is whole once its headers ended and the body they announce arrived.
bool RequestComplete(const std::string& request)
{
    const size_t end = request.find("\r\n\r\n");
    if (end == std::string::npos)
        return false;
    // Only a Content-Length header before the blank line counts; atol reads the digits after the
    // 16-character prefix. With the headers ending at offset 100 and Content-Length: 5, the
    // request is whole at 109 bytes.
    const size_t length = request.find("Content-Length: ");
    const size_t body = length == std::string::npos || length > end
                            ? 0
                            : size_t(std::atol(request.c_str() + length + 16));
    return request.size() >= end + 4 + body;
}

std::string TakeDatum(gnutls_datum_t& datum)
{
    std::string text(reinterpret_cast<const char*>(datum.data), datum.size);
    // The text is copied out before the library's buffer is freed.
    gnutls_free(datum.data);
    return text;
}

} // namespace

// Makes a fresh P-256 ECDSA key and a certificate self-signed with it, both kept as PEM text; a
// failed export leaves that field unset.
TestCertificate::TestCertificate(const std::string& dnsName, bool loopbackAddress)
{
    gnutls_x509_privkey_t key = nullptr;
    gnutls_x509_crt_t certificate = nullptr;
    gnutls_x509_privkey_init(&key);
    gnutls_x509_privkey_generate(key, GNUTLS_PK_ECDSA,
                                 GNUTLS_CURVE_TO_BITS(GNUTLS_ECC_CURVE_SECP256R1), 0);
    gnutls_x509_crt_init(&certificate);
    gnutls_x509_crt_set_version(certificate, 3);
    const unsigned char serial[] = {0x01, 0x23, 0x45, 0x67};
    gnutls_x509_crt_set_serial(certificate, serial, sizeof(serial));
    const time_t now = std::time(nullptr);
    // Valid from one hour before now until one day after.
    gnutls_x509_crt_set_activation_time(certificate, now - 3600);
    gnutls_x509_crt_set_expiration_time(certificate, now + 86400);
    gnutls_x509_crt_set_dn_by_oid(certificate, GNUTLS_OID_X520_COMMON_NAME, 0, dnsName.data(),
                                  unsigned(dnsName.size()));
    gnutls_x509_crt_set_key(certificate, key);
    // Marked as a CA with no path-length limit and allowed to sign certificates, so the same
    // certificate can serve as the trust root a client is given.
    gnutls_x509_crt_set_basic_constraints(certificate, 1, -1);
    gnutls_x509_crt_set_key_usage(certificate,
                                  GNUTLS_KEY_DIGITAL_SIGNATURE | GNUTLS_KEY_KEY_CERT_SIGN);
    gnutls_x509_crt_set_key_purpose_oid(certificate, GNUTLS_KP_TLS_WWW_SERVER, 0);
    gnutls_x509_crt_set_subject_alt_name(certificate, GNUTLS_SAN_DNSNAME, dnsName.data(),
                                         unsigned(dnsName.size()), GNUTLS_FSAN_APPEND);
    // The IP address entry lets a client that connects by address rather than by name match the
    // certificate.
    if (loopbackAddress)
    {
        const unsigned char address[] = {127, 0, 0, 1};
        gnutls_x509_crt_set_subject_alt_name(certificate, GNUTLS_SAN_IPADDRESS, address,
                                             sizeof(address), GNUTLS_FSAN_APPEND);
    }
    // Signed with its own key, so issuer and subject are the same certificate.
    gnutls_x509_crt_sign2(certificate, certificate, key, GNUTLS_DIG_SHA256, 0);
    gnutls_datum_t datum{};
    if (gnutls_x509_crt_export2(certificate, GNUTLS_X509_FMT_PEM, &datum) == GNUTLS_E_SUCCESS)
        mCertificate = TakeDatum(datum);
    if (gnutls_x509_privkey_export2(key, GNUTLS_X509_FMT_PEM, &datum) == GNUTLS_E_SUCCESS)
        mKey = TakeDatum(datum);
    gnutls_x509_crt_deinit(certificate);
    gnutls_x509_privkey_deinit(key);
}

// One accepted connection, plain or TLS.
struct LoopbackHttpServer::Channel
{
    int socket = -1;
    gnutls_certificate_credentials_t credentials = nullptr;
    gnutls_session_t session = nullptr;

    // Frees the session before the credentials it uses, then closes the socket.
    ~Channel()
    {
        if (session)
            gnutls_deinit(session);
        if (credentials)
            gnutls_certificate_free_credentials(credentials);
        if (socket >= 0)
            close(socket);
    }

    // Serves TLS with the certificate; false when the client does not agree.
    bool StartTls(const std::string& certificate, const std::string& key)
    {
        gnutls_datum_t certificateDatum{
            reinterpret_cast<unsigned char*>(const_cast<char*>(certificate.data())),
            unsigned(certificate.size())};
        gnutls_datum_t keyDatum{reinterpret_cast<unsigned char*>(const_cast<char*>(key.data())),
                                unsigned(key.size())};
        // A client that gives up mid-reply must not end the test program through SIGPIPE
        // when the closing alert goes out.
        if (gnutls_certificate_allocate_credentials(&credentials) != GNUTLS_E_SUCCESS ||
            gnutls_certificate_set_x509_key_mem(credentials, &certificateDatum, &keyDatum,
                                                GNUTLS_X509_FMT_PEM) != GNUTLS_E_SUCCESS ||
            gnutls_init(&session, GNUTLS_SERVER | GNUTLS_NO_SIGNAL) != GNUTLS_E_SUCCESS)
            return false;
        // Default priorities and the server credentials, run over the accepted socket.
        gnutls_set_default_priority(session);
        gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, credentials);
        gnutls_transport_set_int(session, socket);
        gnutls_handshake_set_timeout(session, kMaxWaitMs);
        int result;
        // Non-fatal results, such as interrupted or would-block calls, are retried; the handshake
        // timeout bounds the total time.
        do
            result = gnutls_handshake(session);
        while (result < 0 && !gnutls_error_is_fatal(result));
        return result == GNUTLS_E_SUCCESS;
    }

    bool Readable() const
    {
        // Data already decrypted inside the TLS session does not show on the socket, so that is
        // checked first.
        return (session && gnutls_record_check_pending(session) > 0) ||
               testing_support::Readable(socket);
    }

    ssize_t Receive(char* buffer, size_t size)
    {
        return session ? gnutls_record_recv(session, buffer, size) : recv(socket, buffer, size, 0);
    }

    ssize_t Send(const char* data, size_t size)
    {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE on plain sends.
        return session ? gnutls_record_send(session, data, size)
                       : send(socket, data, size, MSG_NOSIGNAL);
    }
};

LoopbackHttpServer::LoopbackHttpServer(std::vector<Reply> replies, const TestCertificate* tls)
    : mReplies(std::move(replies))
{
    if (tls)
    {
        mCertificate = tls->CertificatePem();
        mKey = tls->KeyPem();
    }
    // When binding fails no thread starts, so no connection is ever accepted.
    mListener = ListenOnLoopback(mPort);
    if (mListener >= 0)
        mThread = std::thread(&LoopbackHttpServer::Serve, this);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // Each loop on the serving thread checks mStop, so setting it before the join lets the thread
    // finish.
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
    // Returns a copy taken under the lock, because the serving thread appends to the list
    // concurrently.
    std::lock_guard<std::mutex> guard(mLock);
    return mRequests;
}

bool LoopbackHttpServer::WaitForRequests(size_t count) const
{
    // Polls for about 5 seconds and returns false if fewer than count requests have arrived by
    // then.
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
    // Each reply answers exactly one connection, in order; after the last reply the thread ends
    // and no further connections are accepted.
    for (const Reply& reply : mReplies)
    {
        Channel channel;
        // Waits for a client with no time limit, checking mStop every slice; a failed accept just
        // retries.
        while (!mStop && channel.socket < 0)
            if (Readable(mListener))
                channel.socket = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        // The loop only ends without a socket when the server is stopping.
        if (channel.socket < 0)
            return;
        ++mConnections;
        // A client that stops sending in the middle of a TLS record holds no read for
        // longer than every other wait.
        const timeval bound{kMaxWaitMs / 1000, 0};
        // 5000 / 1000 gives a 5-second receive timeout.
        setsockopt(channel.socket, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof(bound));
        if (!mCertificate.empty() && !channel.StartTls(mCertificate, mKey))
            continue;
        Converse(channel, reply);
        // The end of the data, told over TLS so that a cut-off connection can be told
        // from it.
        if (channel.session && !reply.cut)
            gnutls_bye(channel.session, GNUTLS_SHUT_WR);
    }
}

void LoopbackHttpServer::Converse(Channel& channel, const Reply& reply)
{
    std::string request;
    char piece[4096];
    // The budget runs down only while nothing arrives.
    for (int waited = 0; !mStop && !RequestComplete(request) && waited < kMaxWaitMs;)
    {
        if (!channel.Readable())
        {
            waited += kSliceMs;
            continue;
        }
        const ssize_t got = channel.Receive(piece, sizeof(piece));
        if (got <= 0)
            break;
        request.append(piece, size_t(got));
    }
    {
        std::lock_guard<std::mutex> guard(mLock);
        // Recorded even when incomplete or empty, so WaitForRequests also counts a client that
        // sent nothing.
        mRequests.push_back(request);
    }
    // A held reply waits until mReleased is set or the server stops.
    while (reply.held && !mReleased && !mStop)
        std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
    for (size_t sent = 0; sent < reply.bytes.size() && !mStop;)
    {
        const size_t left = reply.bytes.size() - sent;
        const ssize_t part =
            channel.Send(reply.bytes.data() + sent, reply.trickleMs > 0 ? size_t(1) : left);
        if (part <= 0)
            return;
        sent += size_t(part);
        if (reply.trickleMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.trickleMs));
    }
    // A stalled connection stays until the client lets it go.
    while (reply.stall && !mStop)
        if (channel.Readable() && channel.Receive(piece, sizeof(piece)) <= 0)
            return;
}

// Gives a port that was free a moment ago: the listener is closed at once, so connections to the
// port are not accepted here. Returns 0 if no socket could be bound.
int UnusedLoopbackPort()
{
    int port = 0;
    const int listener = ListenOnLoopback(port);
    if (listener >= 0)
        close(listener);
    return port;
}

} // namespace testing_support
