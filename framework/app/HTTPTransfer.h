// The framework's small HTTP/1.x client. It sends one request that the caller built
// whole (request line, headers, body) to the report server, on a worker thread, reads
// the status line, the headers and a body delimited by its length, by chunks or by the
// end of the connection, and reports one result code that the caller polls. A transfer
// is done only when its response arrived complete; a response that grows past a bound
// is refused, a peer that stalls is given up after a while, and so is one that keeps
// the transfer going for longer than its deadline. An "https://" address
// is reached over TLS only, never in the clear. Its results pass through a demo being
// recorded, and during playback they come from the demo and no connection is made.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

namespace platform
{
class TcpSocket;
}

namespace Dudi
{

enum HTTPTransferResult : int
{
    TransferDone = 0,      // status 200 and the whole body read
    TransferIdle,          // nothing started since construction or the last reset
    TransferInProgress,    // prepared or running
    TransferNotFound,      // status 404
    TransferHttpError,     // another status than 200, or a response that breaks the protocol
    TransferAborted,       // aborted by the caller
    TransferSocketError,   // the socket failed, or the connection ended before the response did
    TransferHostNotFound,  // the host is neither an address nor a name that resolves
    TransferConnectFailed, // no connection (for https: no TLS with a trusted certificate)
    TransferSendFailed,    // the request could not be sent
};

class HTTPTransfer
{
public:
    static constexpr int kDefaultStallTimeoutMs = 30000;
    // Long enough for a report with its demo over a slow line.
    static constexpr int kDefaultDeadlineMs = 300000;
    static constexpr size_t kDefaultMaxResponseBytes = 16 * 1024 * 1024;
    static constexpr size_t kMaxHeaderBytes = 64 * 1024;

    HTTPTransfer();
    // Aborts a running transfer and waits for its worker to end.
    virtual ~HTTPTransfer();
    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;

    // Prepares a transfer to the report server, then sends the request.
    void SendRequest(const std::string& request);
    // Resets, takes a new transfer number and the report server's address, and marks
    // the transfer in progress.
    void PrepareTransfer();
    // Starts the worker, unless a demo is being played back.
    void StartTransfer();
    void Abort();
    // Back to idle, aborting and awaiting a running worker first.
    void Reset();
    // Awaits the worker, then exchanges the result with the demo stream.
    void WaitFor();
    HTTPTransferResult GetResultCode();

    static bool IsSecureAddress(const std::string& address);

    // A transfer that makes no progress for this long ends in failure.
    void SetStallTimeoutMs(int ms) { mStallTimeoutMs = ms; }
    // So does one that has not ended this long after it started, however steadily the
    // peer trickles.
    void SetDeadlineMs(int ms) { mDeadlineMs = ms; }
    // A response whose headers or body would exceed this is refused.
    void SetMaxResponseBytes(size_t bytes) { mMaxResponseBytes = bytes; }

    int mTransferNumber = 0;
    std::string mPendingRequest;
    std::string mSubmitUrl;
    std::string mHost;
    int mPort = 80; // 443 for https
    std::string mPath;
    bool mSecure = false;
    // The response's "Content-Length", 0 when it had none.
    int mBodyLength = 0;
    // Written by the worker; read it once the result is final.
    std::string mBody;
    std::atomic<bool> mBusy{false};
    std::atomic<bool> mWorkerRunning{false};
    std::atomic<bool> mStopRequested{false};
    std::atomic<bool> mAbortRequested{false};
    std::atomic<HTTPTransferResult> mResultCode{TransferIdle};
    HTTPTransferResult mLastDemoResultCode = TransferIdle;

private:
    struct Response;

    // Stores the code and stops the worker.
    void Fail(HTTPTransferResult code);
    // Waits until the socket is ready, giving up with failCode when it fails or stalls;
    // false then, and when a stop was requested.
    bool WaitForSocket(platform::TcpSocket& socket, bool read, bool write,
                       HTTPTransferResult failCode);
    void SyncWithDemo();
    void TransferThreadProc();
    void Converse(platform::TcpSocket& socket);
    // TLS with a certificate trusted for the host, before anything is sent.
    bool MakePrivate(platform::TcpSocket& socket);
    void ReadResponse(platform::TcpSocket& socket);
    // Parses what has arrived; true when the response is complete or failed.
    bool ParseResponse(Response& response);
    bool ParseHeaders(Response& response);
    bool ParseChunks(Response& response);
    void NoteProgress();

    std::thread mWorker;
    int mStallTimeoutMs = kDefaultStallTimeoutMs;
    int mDeadlineMs = kDefaultDeadlineMs;
    size_t mMaxResponseBytes = kDefaultMaxResponseBytes;
    // Steady milliseconds of the worker's start and of its last progress; the worker's own.
    long long mStartMs = 0;
    long long mLastProgressMs = 0;
};

// The process's transfer, the one the crash report sends its form with.
extern HTTPTransfer gHTTPTransfer;

} // namespace Dudi
