/*
 * Sends a prepared HTTP request to the crash report server on a worker thread and keeps the
 * response body and a result code for the caller. SendRequest resets the object, splits the server
 * address into host, port and path, then starts TransferThreadProc, which connects, adds TLS for
 * https, sends the request and parses the response by length, by chunks or until the connection
 * closes. The caller and the worker share the stop and abort flags, mBusy, mResultCode and mBody;
 * callers poll GetResultCode or block in WaitFor. When a demo is recorded, each new result is
 * written with its transfer number. When a demo is played back, no connection is made and the
 * results are read back from the demo.
 */
#include "HTTPTransfer.h"

#include "CrashCatcher.h"
#include "DemoCommand.h"
#include "DudiAppBase.h"

#include "core/NumberText.h"
#include "core/StringHelpers.h"

#include "platform/net/TcpSocket.h"

#include <chrono>
#include <cstdlib>

namespace Dudi
{

HTTPTransfer gHTTPTransfer;

namespace
{

// Each call hands out the next number, so demo records can tell which transfer a result belongs
// to.
std::atomic<int> gNextTransferNumber{1};

int NewTransferNumber()
{
    return gNextTransferNumber++;
}

// The steady clock never jumps with the wall clock, so the stall and deadline limits measure real
// elapsed time.
long long SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Each wait on the socket is this short, so that a stop is seen soon.
constexpr int kWaitSliceMs = 100;

// Folds only ASCII A-Z, which is enough for header names and the "https:" scheme; all other bytes
// must match exactly.
bool SameNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// A chunk size line: hexadecimal digits, optionally followed by extensions after ';'.
// More digits than a bounded response can use are refused before they could wrap.
bool ParseChunkSize(const std::string& line, size_t& size)
{
    // For example, "1a;name=x" becomes "1a" and then 26. At most 7 digits (0xFFFFFFF) always fit
    // in an int.
    const std::string digits = Trim(line.substr(0, line.find(';')));
    int value = 0;
    if (digits.empty() || digits.size() > 7 || !StringToInt("0x" + digits, &value) || value < 0)
        return false;
    size = size_t(value);
    return true;
}

} // namespace

// The response as it arrives: the bytes not yet parsed and where parsing stands.
struct HTTPTransfer::Response
{
    // Holds received bytes; parsed bytes before pos are dropped after each read.
    std::string data;
    size_t pos = 0;
    // Counts the header bytes taken so far, checked against kMaxHeaderBytes.
    size_t headerBytes = 0;
    bool statusSeen = false;
    bool headersDone = false;
    bool chunked = false;
    // The Content-Length value; 0 when none was given.
    long long length = 0;
    // -1 while a chunk size line is expected; 0 while the line break after a chunk is.
    long long chunkLeft = -1;

    // Takes a line ending in CR LF; false when none is complete yet.
    bool TakeLine(std::string& line)
    {
        // For example, with data "ab\r\ncd" and pos 0, line becomes "ab" and pos becomes 4, the
        // start of "cd".
        const size_t end = data.find("\r\n", pos);
        if (end == std::string::npos)
            return false;
        line = data.substr(pos, end - pos);
        pos = end + 2;
        return true;
    }
    size_t Available() const { return data.size() - pos; }
};

HTTPTransfer::HTTPTransfer()
{
    // Even a transfer that never sends anything has its own number.
    mTransferNumber = NewTransferNumber();
}

HTTPTransfer::~HTTPTransfer()
{
    // Stops the worker and joins it, so the thread never runs on past the object.
    Abort();
    if (mWorker.joinable())
        mWorker.join();
}

void HTTPTransfer::SendRequest(const std::string& request)
{
    // The request goes out byte for byte, so it must already be a complete HTTP request. The
    // target is always the report server's address.
    PrepareTransfer();
    mPendingRequest = request;
    StartTransfer();
}

bool HTTPTransfer::IsSecureAddress(const std::string& address)
{
    const size_t slashes = address.find("//");
    return slashes != std::string::npos && SameNoCase(address.substr(0, slashes), "https:");
}

void HTTPTransfer::PrepareTransfer()
{
    Reset();
    mTransferNumber = NewTransferNumber();
    mSubmitUrl = CrashCatcher::GetReportServer();
    mStopRequested = false;
    mAbortRequested = false;
    mResultCode = TransferInProgress;
    mBody.clear();
    mBodyLength = 0;
    mSecure = IsSecureAddress(mSubmitUrl);
    mPort = mSecure ? 443 : 80;

    const size_t slashes = mSubmitUrl.find("//");
    const std::string rest =
        slashes == std::string::npos ? mSubmitUrl : mSubmitUrl.substr(slashes + 2);
    const size_t slash = rest.find('/');
    mHost = rest.substr(0, slash);
    mPath = slash == std::string::npos ? "/" : rest.substr(slash);
    const size_t colon = mHost.find(':');
    if (colon != std::string::npos)
    {
        mPort = std::atoi(mHost.c_str() + colon + 1);
        mHost.resize(colon);
    }
}

void HTTPTransfer::StartTransfer()
{
    mBusy = true;
    // During playback no thread starts; mBusy stays true until SyncWithDemo reads a final result.
    if (gDudiAppBase && gDudiAppBase->mPlayingDemo)
        return;
    // Assigning a new thread to a still joinable std::thread would terminate the program.
    if (mWorker.joinable())
        mWorker.join();
    mWorkerRunning = true;
    mWorker = std::thread(&HTTPTransfer::TransferThreadProc, this);
}

void HTTPTransfer::Abort()
{
    // Only flags are set. The worker notices them within one kWaitSliceMs wait, and
    // TransferThreadProc then reports TransferAborted.
    mAbortRequested = true;
    mStopRequested = true;
}

void HTTPTransfer::Reset()
{
    // The worker must be finished before the fields it writes are cleared.
    if (mWorkerRunning)
        Abort();
    WaitFor();
    mTransferNumber = NewTransferNumber();
    mResultCode = TransferIdle;
    mLastDemoResultCode = TransferIdle;
    mBusy = false;
    mBody.clear();
    mPendingRequest.clear();
    mSubmitUrl.clear();
    mPath.clear();
    mStopRequested = false;
    mAbortRequested = false;
}

void HTTPTransfer::WaitFor()
{
    // Read before the join, because the worker clears mBusy when it ends. The demo is only
    // consulted when a transfer was under way.
    const bool busy = mBusy;
    if (mWorker.joinable())
        mWorker.join();
    if (busy)
        SyncWithDemo();
}

HTTPTransferResult HTTPTransfer::GetResultCode()
{
    // During recording this writes a changed result into the demo; during playback it may replace
    // the result with the recorded one.
    SyncWithDemo();
    return mResultCode;
}

void HTTPTransfer::Fail(HTTPTransferResult code)
{
    mResultCode = code;
    // The loops check mStopRequested, so the first failure ends the transfer and keeps its code.
    mStopRequested = true;
}

void HTTPTransfer::NoteProgress()
{
    mLastProgressMs = SteadyMs();
}

bool HTTPTransfer::WaitForSocket(platform::TcpSocket& socket, bool read, bool write,
                                 HTTPTransferResult failCode)
{
    // Returns true only when the socket is ready. It returns false on a stop request, on a wait
    // failure, when no progress was made for mStallTimeoutMs, or when mDeadlineMs has passed since
    // the start. A plain stop sets no code here.
    while (!mStopRequested)
    {
        const long long now = SteadyMs();
        if (now - mLastProgressMs > mStallTimeoutMs || now - mStartMs > mDeadlineMs)
        {
            Fail(failCode);
            return false;
        }
        switch (socket.Wait(read, write, kWaitSliceMs))
        {
        case platform::SocketWait::Ready:
            return true;
        case platform::SocketWait::Failed:
            Fail(failCode);
            return false;
        case platform::SocketWait::TimedOut:
            break;
        }
    }
    return false;
}

void HTTPTransfer::TransferThreadProc()
{
    mStartMs = SteadyMs();
    NoteProgress();
    {
        // The block closes the socket before mBusy is cleared, so a caller that sees the transfer
        // as finished finds the connection closed.
        platform::TcpSocket socket;
        Converse(socket);
    }
    // Any path that ends without a verdict counts as a socket error.
    if (mAbortRequested)
        mResultCode = TransferAborted;
    else if (mResultCode == TransferInProgress)
        mResultCode = TransferSocketError;
    mBusy = false;
    mWorkerRunning = false;
}

void HTTPTransfer::Converse(platform::TcpSocket& socket)
{
    // Catches both a port that failed to parse and one outside the TCP range.
    if (mPort <= 0 || mPort > 65535)
        return Fail(TransferConnectFailed);
    switch (socket.Connect(mHost, mPort))
    {
    case platform::ConnectStart::Started:
        break;
    case platform::ConnectStart::SocketFailed:
        return Fail(TransferSocketError);
    case platform::ConnectStart::HostNotFound:
        return Fail(TransferHostNotFound);
    case platform::ConnectStart::Refused:
        return Fail(TransferConnectFailed);
    }
    // Writability signals that the connect attempt has finished; Connected then tells success from
    // failure.
    if (!WaitForSocket(socket, false, true, TransferConnectFailed))
        return;
    if (!socket.Connected())
        return Fail(TransferConnectFailed);
    NoteProgress();
    if (mSecure && !MakePrivate(socket))
        return;

    while (!mPendingRequest.empty() && !mStopRequested)
    {
        if (!WaitForSocket(socket, false, true, TransferSendFailed))
            return;
        // Sends may be partial. What was sent is erased and the rest is retried. A send of 0 bytes
        // does not count as progress, so the stall limit still applies.
        const long sent = socket.Send(mPendingRequest.data(), mPendingRequest.size());
        if (sent < 0)
            return Fail(TransferSendFailed);
        if (sent > 0)
        {
            mPendingRequest.erase(0, size_t(sent));
            NoteProgress();
        }
    }
    if (!mStopRequested)
        ReadResponse(socket);
}

bool HTTPTransfer::MakePrivate(platform::TcpSocket& socket)
{
    if (!socket.StartTls(mHost))
    {
        Fail(TransferConnectFailed);
        return false;
    }
    for (;;)
    {
        switch (socket.Handshake())
        {
        case platform::TlsStep::Done:
            NoteProgress();
            return true;
        case platform::TlsStep::Failed:
            Fail(TransferConnectFailed);
            return false;
        case platform::TlsStep::WantRead:
            if (!WaitForSocket(socket, true, false, TransferConnectFailed))
                return false;
            break;
        case platform::TlsStep::WantWrite:
            if (!WaitForSocket(socket, false, true, TransferConnectFailed))
                return false;
            break;
        }
    }
}

void HTTPTransfer::ReadResponse(platform::TcpSocket& socket)
{
    Response response;
    char piece[4096];
    while (!mStopRequested)
    {
        if (!WaitForSocket(socket, true, false, TransferSocketError))
            return;
        const long got = socket.Receive(piece, sizeof(piece));
        if (got == platform::TcpSocket::kClosed)
        {
            // Only a body without a length or chunks ends with the connection.
            if (response.headersDone && !response.chunked && response.length <= 0)
                mResultCode = TransferDone;
            else
                Fail(TransferSocketError);
            return;
        }
        if (got == platform::TcpSocket::kFailed)
            return Fail(TransferSocketError);
        // Nothing arrived yet; wait again.
        if (got == 0)
            continue;
        NoteProgress();
        response.data.append(piece, size_t(got));
        if (ParseResponse(response))
            return;
        // Only the unparsed tail is kept, so data does not grow with the body.
        response.data.erase(0, response.pos);
        response.pos = 0;
    }
}

// Returns true once the transfer has a final result, either done or failed. False means more bytes
// are needed.
bool HTTPTransfer::ParseResponse(Response& response)
{
    if (!response.headersDone && !ParseHeaders(response))
        return mStopRequested;
    if (response.chunked)
        return ParseChunks(response);
    const size_t available = response.Available();
    if (response.length > 0)
    {
        // For example, with a length of 100, 60 body bytes held and 70 available, 40 are taken and
        // the transfer is done.
        const size_t wanted = size_t(response.length) - mBody.size();
        mBody.append(response.data, response.pos, std::min(wanted, available));
        response.pos += std::min(wanted, available);
        if (mBody.size() == size_t(response.length))
        {
            mResultCode = TransferDone;
            return true;
        }
        return false;
    }
    // Without a length, the body runs until the connection closes, bounded by mMaxResponseBytes.
    if (mBody.size() + available > mMaxResponseBytes)
    {
        Fail(TransferHttpError);
        return true;
    }
    mBody.append(response.data, response.pos, available);
    response.pos += available;
    return false;
}

// Returns true after the blank line that ends the headers. False means either more bytes are
// needed or a failure has been recorded; callers use mStopRequested to tell these apart.
bool HTTPTransfer::ParseHeaders(Response& response)
{
    std::string line;
    while (!response.headersDone)
    {
        const size_t before = response.pos;
        if (!response.TakeLine(line))
        {
            // A line that has not ended but already exceeds the limit fails now instead of growing
            // without bound.
            if (response.headerBytes + response.Available() > kMaxHeaderBytes)
                Fail(TransferHttpError);
            return false;
        }
        response.headerBytes += response.pos - before;
        if (response.headerBytes > kMaxHeaderBytes)
        {
            Fail(TransferHttpError);
            return false;
        }
        if (!response.statusSeen)
        {
            // In "HTTP/1.1 200 OK" the code is the three characters from index 9. A length of at
            // least 12 guarantees all three are present.
            if (line.compare(0, 7, "HTTP/1.") != 0 || line.size() < 12)
            {
                Fail(TransferHttpError);
                return false;
            }
            const std::string status = line.substr(9, 3);
            if (status == "404")
                Fail(TransferNotFound);
            else if (status != "200")
                Fail(TransferHttpError);
            if (mStopRequested)
                return false;
            response.statusSeen = true;
            continue;
        }
        if (line.empty())
        {
            response.headersDone = true;
            break;
        }
        const size_t colon = line.find(':');
        // Lines without a colon are skipped.
        if (colon == std::string::npos)
            continue;
        const std::string name = line.substr(0, colon);
        const std::string value = Trim(line.substr(colon + 1));
        if (SameNoCase(name, "Transfer-Encoding"))
        {
            // Any encoding other than "identity" is read as chunked.
            response.chunked = !SameNoCase(value, "identity");
        }
        else if (SameNoCase(name, "Content-Length"))
        {
            response.length = std::atoll(value.c_str());
            // A declared length above the int range is clipped to 0x7FFFFFFF for mBodyLength.
            mBodyLength = int(std::min<long long>(response.length, 0x7FFFFFFF));
        }
    }
    // A declared length above the cap is refused before any body byte is read.
    if (response.length > 0 && size_t(response.length) > mMaxResponseBytes)
    {
        Fail(TransferHttpError);
        return false;
    }
    return true;
}

bool HTTPTransfer::ParseChunks(Response& response)
{
    std::string line;
    for (;;)
    {
        // chunkLeft works as a small state machine: below 0 a size line is expected, above 0 chunk
        // data, and at 0 the CR LF that ends a chunk.
        if (response.chunkLeft < 0)
        {
            if (!response.TakeLine(line))
            {
                // A size line is short; one that never ends is no size line.
                if (response.Available() > 1024)
                {
                    Fail(TransferHttpError);
                    return true;
                }
                return false;
            }
            size_t size = 0;
            // The cap is checked before any byte of the chunk is appended.
            if (!ParseChunkSize(line, size) || mBody.size() + size > mMaxResponseBytes)
            {
                Fail(TransferHttpError);
                return true;
            }
            if (size == 0)
            {
                // The zero-size chunk ends the transfer at once; nothing after it is read.
                mResultCode = TransferDone;
                return true;
            }
            response.chunkLeft = (long long)size;
        }
        if (response.chunkLeft > 0)
        {
            // For example, with chunkLeft 10 and 4 bytes available, 4 are taken and 6 are still
            // owed, so parsing waits for more bytes.
            const size_t take = std::min(size_t(response.chunkLeft), response.Available());
            mBody.append(response.data, response.pos, take);
            response.pos += take;
            response.chunkLeft -= (long long)take;
            if (response.chunkLeft > 0)
                return false;
        }
        // A chunk ends with a line break; anything else means its size was wrong.
        if (response.Available() < 2)
            return false;
        if (response.data.compare(response.pos, 2, "\r\n") != 0)
        {
            Fail(TransferHttpError);
            return true;
        }
        response.pos += 2;
        response.chunkLeft = -1;
    }
}

void HTTPTransfer::SyncWithDemo()
{
    DudiAppBase* app = gDudiAppBase;
    if (!app)
        return;
    // A result is written only when it differs from the last one written for this transfer.
    if (app->mRecordingDemo)
    {
        const HTTPTransferResult result = mResultCode;
        if (result == mLastDemoResultCode)
            return;
        app->DemoWriteHeader(false, DemoCommand::HttpResult);
        app->mDemoBuffer.WriteLong(mTransferNumber);
        app->mDemoBuffer.WriteByte(uint8_t(result));
        // The body is left empty while the transfer is still in progress.
        app->mDemoBuffer.WriteString(result == TransferInProgress ? std::string() : mBody);
        mLastDemoResultCode = result;
    }
    else if (app->mPlayingDemo)
    {
        // Only an unread HttpResult command can answer this transfer; anything else is left for
        // its own reader.
        if (!app->DemoFetchHeader() || app->mDemoCommandShort ||
            app->mDemoCommandId != DemoCommand::HttpResult)
            return;
        const int afterHeader = app->mDemoBuffer.mReadBitPos;
        if (app->mDemoBuffer.ReadLong() != mTransferNumber)
        {
            // Another transfer's result: it stays pending for that one.
            app->mDemoBuffer.mReadBitPos = afterHeader;
            return;
        }
        const auto result = HTTPTransferResult(app->mDemoBuffer.ReadByte());
        mBody = app->mDemoBuffer.ReadString();
        app->mDemoCommandConsumed = true;
        mLastDemoResultCode = result;
        mResultCode = result;
        // A recorded in-progress result keeps the caller waiting for a later record.
        if (result != TransferInProgress)
            mBusy = false;
    }
}

} // namespace Dudi
