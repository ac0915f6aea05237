// The HTTP transfer against a server on the loopback address: bodies by length, chunks
// and close, statuses, responses that end early, lie about their chunks, never end
// their headers, grow past the bound, stall or trickle past the deadline; aborts;
// addresses; https only over TLS
// with a trusted certificate; its results in demo recording and playback; and the crash
// report's form arriving whole.
#include "app/HTTPTransfer.h"
#include "app/CrashCatcher.h"
#include "app/CrashReportWindows.h"
#include "app/DemoCommand.h"
#include "app/DudiAppBase.h"
#include "platform/net/TcpSocket.h"
#include "platform/system/MessageBoxes.h"
#include "platform/window/WinCodes.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace
{

using namespace Dudi;
using testing_support::LoopbackHttpServer;
using testing_support::TestCertificate;

// Runs HTTPTransfer against LoopbackHttpServer, which serves scripted replies on the loopback
// address and records each request it receives. TransferTest points the crash catcher's report
// server at it, sends a request and polls GetResultCode through AwaitResult; its destructor clears
// the server address for the next test. kResponses pairs raw replies with the result and body
// expected, and the TLS fixtures trust only a test certificate written to a temporary file. The
// demo tests pass results through a DudiAppBase's demo buffer, and the crash report tests check
// the multipart form byte for byte and the retry flow through scripted message boxes. kRequest is
// the GET sent unless a test gives its own.
constexpr const char* kRequest = "GET / HTTP/1.1\r\nHost: test\r\n\r\n";

// Polls as a caller does, for at most ten seconds.
HTTPTransferResult AwaitResult(HTTPTransfer& transfer)
{
    HTTPTransferResult result = transfer.GetResultCode();
    // 2000 polls of 5 ms give the ten-second cap; the loop stops early at any result other than
    // idle or in progress.
    for (int i = 0; i < 2000 && (result == TransferIdle || result == TransferInProgress); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        result = transfer.GetResultCode();
    }
    return result;
}

class TransferTest : public testing::Test
{
protected:
    // The report server is static crash catcher state, so it is cleared after each test.
    ~TransferTest() override { CrashCatcher::SetReportServer(""); }

    HTTPTransferResult Send(const std::string& server, const std::string& request = kRequest)
    {
        // HTTPTransfer takes its address from the crash catcher's report server, not from the
        // request text.
        CrashCatcher::SetReportServer(server);
        transfer.SendRequest(request);
        return AwaitResult(transfer);
    }

    HTTPTransfer transfer;
};

// stall keeps the connection open after the reply, so a successful read has to end by the
// response's own framing; limit, when nonzero, goes to SetMaxResponseBytes.
struct ResponseCase
{
    const char* name;
    std::string reply;
    bool stall;
    size_t limit; // 0: the default bound
    HTTPTransferResult result;
    std::string body;
};

// Lets gtest print a case by its name.
std::ostream& operator<<(std::ostream& out, const ResponseCase& c)
{
    return out << c.name;
}

const std::string kOk = "HTTP/1.1 200 OK\r\n";
const std::string kChunked = kOk + "Transfer-Encoding: chunked\r\n\r\n";

// Any Transfer-Encoding but identity is read as chunks, header names match in any case, a
// Content-Length of 0 is read to the close, and of the statuses shown only 200 succeeds, with 404
// given its own result. ChunkLongerThanItsData claims 0x14, 20 bytes, gets 5 and then the close, a
// socket error; ChunkShorterThanItsData claims 2 while five follow, an HTTP error.
// ChunksPastTheBound's 0x3e8 is 1000 bytes, past its limit of 100.
const ResponseCase kResponses[] = {
    {"Length", kOk + "Content-Length: 5\r\n\r\nhello", false, 0, TransferDone, "hello"},
    {"LengthWithoutClose", kOk + "Content-Length: 5\r\n\r\nhello", true, 0, TransferDone, "hello"},
    {"Chunks", kChunked + "4\r\nabcd\r\na\r\n0123456789\r\n0\r\n\r\n", false, 0, TransferDone,
     "abcd0123456789"},
    {"ChunksWithExtension", kChunked + "4;name=x\r\nabcd\r\n0\r\n\r\n", false, 0, TransferDone,
     "abcd"},
    {"HeaderNamesInAnyCase", kOk + "transfer-encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", false,
     0, TransferDone, "abc"},
    {"GzipEncodingReadAsChunks", kOk + "Transfer-Encoding: gzip\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
     false, 0, TransferDone, "abc"},
    {"IdentityEncodingReadToClose", kOk + "Transfer-Encoding: identity\r\n\r\n3\r\nabc", false, 0,
     TransferDone, "3\r\nabc"},
    {"ToClose", "HTTP/1.0 200 OK\r\n\r\nuntil the end", false, 0, TransferDone, "until the end"},
    {"ZeroLengthReadToClose", kOk + "Content-Length: 0\r\n\r\nmore", false, 0, TransferDone,
     "more"},
    {"NotFound", "HTTP/1.0 404 Not Found\r\n\r\n", false, 0, TransferNotFound, ""},
    {"ServerError", "HTTP/1.1 500 Internal Server Error\r\n\r\n", false, 0, TransferHttpError, ""},
    {"Redirect", "HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\n", false, 0, TransferHttpError, ""},
    {"NoStatusLine", "hello\r\n\r\n", false, 0, TransferHttpError, ""},
    {"ClosedBeforeAnswering", "", false, 0, TransferSocketError, ""},
    {"ClosedInTheHeaders", kOk + "Content-Le", false, 0, TransferSocketError, ""},
    {"ClosedInTheBody", kOk + "Content-Length: 10\r\n\r\nabc", false, 0, TransferSocketError, ""},
    {"ClosedBetweenChunks", kChunked + "4\r\nabcd\r\n", false, 0, TransferSocketError, ""},
    {"ChunkLongerThanItsData", kChunked + "14\r\nabcde\r\n0\r\n\r\n", false, 0, TransferSocketError,
     ""},
    {"ChunkShorterThanItsData", kChunked + "2\r\nabcde\r\n0\r\n\r\n", false, 0, TransferHttpError,
     ""},
    {"ChunkSizeNotANumber", kChunked + "zz\r\nabc\r\n0\r\n\r\n", false, 0, TransferHttpError, ""},
    {"ChunkSizeThatWouldWrap", kChunked + "100000000\r\nabc", true, 0, TransferHttpError, ""},
    {"HeaderWithoutEnd", kOk + "X-Long: " + std::string(70000, 'a'), true, 0, TransferHttpError,
     ""},
    {"LengthPastTheBound", kOk + "Content-Length: 1000\r\n\r\n", true, 100, TransferHttpError, ""},
    {"ToClosePastTheBound", kOk + "\r\n" + std::string(1000, 'b'), true, 100, TransferHttpError,
     ""},
    {"ChunksPastTheBound", kChunked + "3e8\r\n", true, 100, TransferHttpError, ""},
};

class ResponseTest : public TransferTest, public testing::WithParamInterface<ResponseCase>
{
};

TEST_P(ResponseTest, EndsAsTheResponseDeserves)
{
    const ResponseCase& c = GetParam();
    LoopbackHttpServer server({{c.reply, c.stall}});
    if (c.limit)
        transfer.SetMaxResponseBytes(c.limit);
    // A stalled connection must end by the response itself, long before this.
    transfer.SetStallTimeoutMs(5000);
    EXPECT_EQ(Send(server.Address()), c.result);
    if (c.result == TransferDone)
    {
        EXPECT_EQ(transfer.mBody, c.body);
    }
    ASSERT_EQ(server.Requests().size(), 1u);
    // The server must get the request once, byte for byte.
    EXPECT_EQ(server.Requests()[0], kRequest);
}

INSTANTIATE_TEST_SUITE_P(Responses, ResponseTest, testing::ValuesIn(kResponses),
                         [](const testing::TestParamInfo<ResponseCase>& info)
                         { return std::string(info.param.name); });

TEST_F(TransferTest, AServerThatStallsIsGivenUp)
{
    LoopbackHttpServer server({{"", true}});
    transfer.SetStallTimeoutMs(200);
    // 200 ms without data ends a stalled transfer as a socket error.
    EXPECT_EQ(Send(server.Address()), TransferSocketError);
}

TEST_F(TransferTest, AnAbortEndsAWaitingTransfer)
{
    LoopbackHttpServer server({{"", true}});
    CrashCatcher::SetReportServer(server.Address());
    transfer.SendRequest(kRequest);
    // Waiting until the server holds the request makes the abort land while the transfer waits for
    // the reply.
    ASSERT_TRUE(server.WaitForRequests(1));
    EXPECT_EQ(transfer.GetResultCode(), TransferInProgress);
    transfer.Abort();
    EXPECT_EQ(AwaitResult(transfer), TransferAborted);
}

TEST_F(TransferTest, AnAbortRightAfterTheStartEndsAborted)
{
    LoopbackHttpServer server({{"", true}});
    CrashCatcher::SetReportServer(server.Address());
    transfer.SendRequest(kRequest);
    // An abort straight after SendRequest, before a connection may exist, also ends as Aborted.
    transfer.Abort();
    EXPECT_EQ(AwaitResult(transfer), TransferAborted);
}

TEST_F(TransferTest, ARequestLargerThanTheSocketBuffersArrivesWhole)
{
    LoopbackHttpServer server({{kOk + "Content-Length: 2\r\n\r\nok", false}});
    std::string body;
    // More than a million bytes of numbers, so sending must keep going across partial writes until
    // everything is out.
    for (int i = 0; body.size() < 1000000; ++i)
        body += std::to_string(i) + ",";
    const std::string request =
        "POST / HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    EXPECT_EQ(Send(server.Address(), request), TransferDone);
    ASSERT_EQ(server.Requests().size(), 1u);
    // EXPECT_TRUE on == keeps a failure from printing both megabyte strings.
    EXPECT_TRUE(server.Requests()[0] == request);
}

TEST_F(TransferTest, ConnectionFailuresHaveTheirOwnResults)
{
    // A port nothing listens on and port 0 both fail to connect; an empty address has no host to
    // look up.
    EXPECT_EQ(Send("127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort())),
              TransferConnectFailed);
    EXPECT_EQ(Send(""), TransferHostNotFound);
    EXPECT_EQ(Send("127.0.0.1:0"), TransferConnectFailed);
}

// Peers are checked against the authorities of a file of the test's own.
class TlsTransferTest : public TransferTest
{
protected:
    void Trust(const TestCertificate& certificate)
    {
        // TrustOnly limits the accepted authorities to the written file; the destructor calls it
        // again with an empty path when the test ends.
        platform::TcpSocket::TrustOnly(folder.Write("trusted.pem", certificate.CertificatePem()));
    }
    ~TlsTransferTest() override { platform::TcpSocket::TrustOnly(""); }

    testing_support::TempFolder folder;
    // The true makes the certificate name the loopback address as well, as RefusedPeerCase's
    // certificateNamesUs describes.
    const TestCertificate loopback{"reports.test", true};
};

TEST_F(TlsTransferTest, AnHttpsServerWithATrustedCertificateGetsTheRequestEncrypted)
{
    Trust(loopback);
    LoopbackHttpServer server({{kChunked + "4\r\nsafe\r\n0\r\n\r\n", false}}, &loopback);
    EXPECT_EQ(Send("https://" + server.Address() + "/upload"), TransferDone);
    EXPECT_EQ(transfer.mBody, "safe");
    ASSERT_EQ(server.Requests().size(), 1u);
    // The request arrives as given; the /upload path in the address does not change its text.
    EXPECT_EQ(server.Requests()[0], kRequest);
}

TEST_F(TlsTransferTest, ABodyToTheCloseIsWholeOnlyWhenTheServerSaysItEnded)
{
    Trust(loopback);
    const std::string reply = "HTTP/1.0 200 OK\r\n\r\nuntil the end";
    // The second reply sets its fourth flag, which the check below expects to end the connection
    // without the closing alert.
    LoopbackHttpServer server({{reply, false}, {reply, false, false, true}}, &loopback);
    EXPECT_EQ(Send("https://" + server.Address()), TransferDone);
    EXPECT_EQ(transfer.mBody, "until the end");
    // Without the closing alert the body may have been cut short by anyone on the way.
    EXPECT_EQ(Send("https://" + server.Address()), TransferSocketError);
}

TEST_F(TlsTransferTest, AServerThatTricklesIsGivenUpAtTheDeadline)
{
    Trust(loopback);
    // Every byte is progress, so the stall timeout alone would wait for all of them.
    const std::string body(100000, 'x');
    // The 300 ms deadline ends the transfer even though data keeps coming well within the 5000 ms
    // stall timeout.
    LoopbackHttpServer::Reply trickle{kOk + "Content-Length: 100000\r\n\r\n" + body};
    trickle.trickleMs = 5;
    LoopbackHttpServer server({trickle}, &loopback);
    transfer.SetStallTimeoutMs(5000);
    transfer.SetDeadlineMs(300);
    EXPECT_EQ(Send("https://" + server.Address()), TransferSocketError);
}

TEST_F(TlsTransferTest, AnHttpsAddressIsNeverReachedInTheClear)
{
    Trust(loopback);
    LoopbackHttpServer plain({{kOk + "Content-Length: 2\r\n\r\nok", false}});
    transfer.SetStallTimeoutMs(300);
    // A plain server cannot complete the TLS handshake; the 300 ms stall timeout ends the wait.
    EXPECT_EQ(Send("https://" + plain.Address()), TransferConnectFailed);
    // The server saw only the start of a TLS handshake.
    ASSERT_TRUE(plain.WaitForRequests(1));
    EXPECT_EQ(plain.Requests()[0].find("GET"), std::string::npos);
}

struct RefusedPeerCase
{
    const char* name;
    bool trustTheServer;     // false: another certificate is trusted
    bool certificateNamesUs; // false: it names only "localhost", not 127.0.0.1
};

std::ostream& operator<<(std::ostream& out, const RefusedPeerCase& c)
{
    return out << c.name;
}

class RefusedPeerTest : public TlsTransferTest, public testing::WithParamInterface<RefusedPeerCase>
{
};

TEST_P(RefusedPeerTest, GetsNothingAndTheTransferFailsToConnect)
{
    const RefusedPeerCase& c = GetParam();
    const TestCertificate served("localhost", c.certificateNamesUs);
    const TestCertificate other("reports.test", true);
    // NotTrusted trusts some other certificate; ForAnotherHost trusts the served one, which names
    // only localhost while the address is 127.0.0.1.
    Trust(c.trustTheServer ? served : other);
    LoopbackHttpServer server({{kOk + "Content-Length: 2\r\n\r\nok", false}}, &served);
    EXPECT_EQ(Send("https://" + server.Address()), TransferConnectFailed);
    // One connection is made, but the handshake is refused before any request is sent.
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_TRUE(server.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Certificates, RefusedPeerTest,
                         testing::Values(RefusedPeerCase{"NotTrusted", false, true},
                                         RefusedPeerCase{"ForAnotherHost", true, false}),
                         [](const testing::TestParamInfo<RefusedPeerCase>& info)
                         { return std::string(info.param.name); });

struct AddressCase
{
    const char* address;
    const char* host;
    int port;
    const char* path;
    bool secure;
};

TEST_F(TransferTest, AddressesSplitIntoHostPortAndPath)
{
    // Without a scheme the port is 80 and the path /; https in any letter case makes the transfer
    // secure, on port 443 unless one is given.
    const AddressCase cases[] = {
        {"reports.example", "reports.example", 80, "/", false},
        {"reports.example:8080", "reports.example", 8080, "/", false},
        {"http://reports.example/up/load", "reports.example", 80, "/up/load", false},
        {"https://reports.example:8443/x", "reports.example", 8443, "/x", true},
        {"HTTPS://reports.example", "reports.example", 443, "/", true},
    };
    for (const AddressCase& c : cases)
    {
        CrashCatcher::SetReportServer(c.address);
        // PrepareTransfer splits the address and marks the transfer in progress; Reset returns it
        // to idle for the next address.
        transfer.PrepareTransfer();
        EXPECT_EQ(transfer.mHost, c.host) << c.address;
        EXPECT_EQ(transfer.mPort, c.port) << c.address;
        EXPECT_EQ(transfer.mPath, c.path) << c.address;
        EXPECT_EQ(transfer.mSecure, c.secure) << c.address;
        EXPECT_EQ(transfer.GetResultCode(), TransferInProgress);
        transfer.Reset();
        EXPECT_EQ(transfer.GetResultCode(), TransferIdle);
    }
}

TEST_F(TransferTest, TheReportIsOfferedOnlyToAnHttpsServer)
{
    // Empty, schemeless and http addresses cannot take a report, and neither can https with no
    // host.
    for (const char* server : {"", "reports.example", "http://reports.example:80", "https://"})
    {
        CrashCatcher::SetReportServer(server);
        EXPECT_FALSE(CrashCatcher::CanSendReport()) << server;
    }
    CrashCatcher::SetReportServer("https://reports.example");
    EXPECT_TRUE(CrashCatcher::CanSendReport());
}

// The demo stream of an application that records or plays back.
class DemoTransferTest : public TransferTest
{
protected:
    DudiAppBase app;
};

TEST_F(DemoTransferTest, RecordingKeepsEachChangeOfTheResult)
{
    // The third flag makes the server wait for Release, so the in-progress result is recorded
    // before Done.
    LoopbackHttpServer server({{kOk + "Content-Length: 4\r\n\r\nbody", false, true}});
    CrashCatcher::SetReportServer(server.Address());
    app.mRecordingDemo = true;
    // Every result change is recorded at update 2 as an HttpResult command in mDemoBuffer.
    app.mUpdateCount = 2;
    transfer.SendRequest(kRequest);
    EXPECT_EQ(transfer.GetResultCode(), TransferInProgress);
    server.Release();
    EXPECT_EQ(AwaitResult(transfer), TransferDone);
    // mTransferNumber ties each recorded result to this transfer.
    const int number = transfer.mTransferNumber;

    app.mRecordingDemo = false;
    app.mPlayingDemo = true;
    app.mUpdateCount = 2;
    // With playback starting from mDemoNextUpdate 0, the commands recorded at update 2 come due at
    // update 2.
    app.mDemoNextUpdate = 0;
    Buffer& demo = app.mDemoBuffer;
    const std::pair<HTTPTransferResult, std::string> expected[] = {{TransferInProgress, ""},
                                                                   {TransferDone, "body"}};
    for (const auto& change : expected)
    {
        ASSERT_TRUE(app.DemoFetchHeader());
        EXPECT_FALSE(app.mDemoCommandShort);
        EXPECT_EQ(app.mDemoCommandId, DemoCommand::HttpResult);
        // Each HttpResult payload is the transfer number as a long, the result as a byte and the
        // body as a string, empty while in progress.
        EXPECT_EQ(demo.ReadLong(), number);
        EXPECT_EQ(demo.ReadByte(), change.first);
        EXPECT_EQ(demo.ReadString(), change.second);
        // Marking the command consumed lets the next DemoFetchHeader move on to the following
        // command.
        app.mDemoCommandConsumed = true;
    }
    // Exactly two commands were recorded, in progress then done.
    EXPECT_TRUE(demo.AtEnd());
}

TEST_F(DemoTransferTest, PlaybackAnswersFromTheDemoWithoutConnecting)
{
    LoopbackHttpServer server({{kOk + "Content-Length: 2\r\n\r\nno", false}});
    CrashCatcher::SetReportServer(server.Address());
    app.mPlayingDemo = true;
    // In playback, SendRequest makes no connection; results come only from the demo.
    transfer.SendRequest(kRequest);
    const int number = transfer.mTransferNumber;
    // Recorded: another transfer's result first, then this one's, due at update 1.
    app.mRecordingDemo = true;
    app.mUpdateCount = 1;
    for (const auto& entry :
         {std::make_pair(number + 1, TransferDone), std::make_pair(number, TransferInProgress),
          std::make_pair(number, TransferDone)})
    {
        app.DemoWriteHeader(false, DemoCommand::HttpResult);
        app.mDemoBuffer.WriteLong(entry.first);
        app.mDemoBuffer.WriteByte(uint8_t(entry.second));
        app.mDemoBuffer.WriteString(entry.second == TransferDone ? "from the demo" : "");
    }
    app.mRecordingDemo = false;
    app.mDemoNextUpdate = 0;
    // Back in playback at update 0, before the commands' update 1.
    app.mUpdateCount = 0;

    // Not due yet.
    EXPECT_EQ(transfer.GetResultCode(), TransferInProgress);
    app.mUpdateCount = 1;
    // Due, but another transfer's: it stays pending, read from the same place again.
    const int pendingAt = app.mDemoBuffer.mReadBitPos;
    EXPECT_EQ(transfer.GetResultCode(), TransferInProgress);
    EXPECT_EQ(app.mDemoBuffer.mReadBitPos, pendingAt);
    EXPECT_FALSE(app.mDemoCommandConsumed);
    // Its owner takes it; then this transfer's results come in their order.
    app.mDemoCommandConsumed = true;
    app.mDemoBuffer.ReadLong();
    app.mDemoBuffer.ReadByte();
    app.mDemoBuffer.ReadString();
    // This transfer's two results come one per GetResultCode call.
    EXPECT_EQ(transfer.GetResultCode(), TransferInProgress);
    EXPECT_EQ(transfer.GetResultCode(), TransferDone);
    EXPECT_EQ(transfer.mBody, "from the demo");
    EXPECT_EQ(server.Connections(), 0);
}

// Adds the fields in reverse name order; a std::map keeps its keys sorted, so the form sends alpha
// before zeta.
class FieldsApp : public DudiAppBase
{
public:
    void AddCrashReportFields(std::map<std::string, std::string>& fields) override
    {
        fields["zeta"] = "last field";
        fields["alpha"] = "first field";
    }
};

TEST(CrashReportUpload, TheFormArrivesWholeWithItsPartsInOrder)
{
    testing_support::TempFolder folder;
    // The temp folder is the working folder for as long as the test runs.
    testing_support::ScopedWorkingFolder inside(folder.Path());
    FieldsApp app;
    app.mProductName = "Shoal";
    app.mProductVersion = "2.5";
    app.mRecordingDemo = true;
    app.mDemoFileName = folder.Path() + "run.dmo";
    // Handling the exception while a demo is recording writes the demo to mDemoFileName and
    // attaches it to the report.
    CrashCatcher::HandleException("Exception: Access Violation (signal SIGSEGV)\r\n",
                                  "Exception at 0002:00001234");
    ASSERT_TRUE(CrashCatcher::IsDemoAttached());
    const std::string demo = folder.Read("run.dmo");
    ASSERT_FALSE(demo.empty());

    const TestCertificate certificate("reports.test", true);
    platform::TcpSocket::TrustOnly(folder.Write("trusted.pem", certificate.CertificatePem()));
    LoopbackHttpServer server({{kOk + "Content-Length: 2\r\n\r\nok", false}}, &certificate);
    CrashCatcher::SetReportServer("https://" + server.Address());
    EXPECT_TRUE(CrashCatcher::CanSendReport());
    // Built before submitting, so the bytes that arrive can be compared with it.
    const std::string request = CrashCatcher::BuildReportRequest();
    // SubmitReportThread sends through the shared gHTTPTransfer, which is reset afterwards
    // together with the server address and the trust setting.
    CrashCatcher::SubmitReportThread();
    EXPECT_EQ(AwaitResult(gHTTPTransfer), TransferDone);
    gHTTPTransfer.Reset();
    CrashCatcher::SetReportServer("");
    platform::TcpSocket::TrustOnly("");
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string arrived = server.Requests()[0];
    EXPECT_TRUE(arrived == request);

    const size_t bodyStart = arrived.find("\r\n\r\n") + 4;
    // Content-Length must equal the number of bytes after the blank line.
    EXPECT_NE(
        arrived.find("\r\nContent-Length: " + std::to_string(arrived.size() - bodyStart) + "\r\n"),
        std::string::npos);
    // rfind from position 0 checks that the request starts with the POST line.
    EXPECT_EQ(arrived.rfind("POST /vestrale_error.php HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(arrived.find("\r\nHost: " + server.Address() + "\r\n"), std::string::npos);
    const std::string boundary = std::string("--") + CrashCatcher::kBoundary + "\r\n";
    const std::string parts[] = {
        boundary + "Content-Disposition: form-data; name=\"alpha\"\r\n\r\nfirst field\r\n",
        boundary + "Content-Disposition: form-data; name=\"zeta\"\r\n\r\nlast field\r\n",
        boundary + "Content-Disposition: form-data; name=\"prod\"\r\n\r\nShoal\r\n",
        boundary + "Content-Disposition: form-data; name=\"version\"\r\n\r\n2.5\r\n",
        boundary + "Content-Disposition: form-data; name=\"usertext\"\r\n\r\n\r\n",
        boundary + "Content-Disposition: form-data; name=\"errortitle\"\r\n\r\n"
                   "Exception at 0002:00001234\r\n",
        boundary + "Content-Disposition: form-data; name=\"errortext\"\r\n\r\n" +
            CrashCatcher::GetErrorText() + "\r\n",
        boundary +
            "Content-Disposition: form-data; name=\"demofile\"; filename=\"brisko.dmo\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n" +
            demo + "\r\n",
        std::string("--") + CrashCatcher::kBoundary + "--\r\n",
    };
    // Walks the body part by part from its start; each part must follow the previous one with no
    // gap, and the closing boundary must end the request.
    size_t at = bodyStart;
    for (const std::string& part : parts)
    {
        ASSERT_EQ(arrived.compare(at, part.size(), part), 0) << "at byte " << at << ": " << part;
        at += part.size();
    }
    EXPECT_EQ(at, arrived.size());
    // The report carries the application's lines; the demo traffic has ended.
    EXPECT_NE(CrashCatcher::GetErrorText().find("\r\n\r\nProduct: Shoal\r\nVersion: 2.5\r\n"),
              std::string::npos);
    EXPECT_FALSE(app.mRecordingDemo);
}

// A failed upload asks whether to try again; each try is a fresh transfer.
class ReportRetryTest : public TlsTransferTest
{
protected:
    // Message boxes are answered from the script of HeadlessMessageBoxes instead of being shown.
    ReportRetryTest()
    {
        Trust(loopback);
        platform::SetMessageBoxes(&boxes);
    }
    ~ReportRetryTest() override
    {
        platform::SetMessageBoxes(nullptr);
        // gHTTPTransfer is shared, so it is reset for the tests that follow.
        gHTTPTransfer.Reset();
    }

    platform::HeadlessMessageBoxes boxes;
};

TEST_F(ReportRetryTest, RetriesAfterAFailureUntilTheReportArrives)
{
    LoopbackHttpServer server({{"HTTP/1.1 503 Busy\r\n\r\n", false},
                               {"HTTP/1.0 404 Not Found\r\n\r\n", false},
                               {kOk + "Content-Length: 2\r\n\r\nok", false}},
                              &loopback);
    CrashCatcher::SetReportServer("https://" + server.Address());
    // Two Retry answers cover the 503 and the 404; the third reply succeeds, so no third box is
    // shown.
    boxes.Script(platform::BoxAnswer::Retry);
    boxes.Script(platform::BoxAnswer::Retry);
    CrashCatcher::ShowProgressWindow();
    EXPECT_EQ(gHTTPTransfer.GetResultCode(), TransferDone);
    const auto shown = boxes.History();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Connection Failed");
    EXPECT_EQ(shown[0].text, CrashCatcher::kFailureText);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // Each try sends the same request again.
    EXPECT_TRUE(requests[2] == requests[0]);
}

TEST_F(ReportRetryTest, AbortInTheProgressBoxEndsAStalledUploadAndAFailureIsReported)
{
    using CrashCatcher::ProgressPanel;
    LoopbackHttpServer server({{"", true}, {"HTTP/1.1 500 Error\r\n\r\n", false}}, &loopback);
    CrashCatcher::SetReportServer("https://" + server.Address());
    CrashCatcher::SubmitReportThread();
    ProgressPanel panel(gHTTPTransfer, 0);
    ASSERT_TRUE(server.WaitForRequests(1));
    // At 20 ms the panel's first look finds the upload still sending.
    EXPECT_EQ(panel.Tick(20), ProgressPanel::State::Sending);
    // Clicking Abort only asks for the abort; the state changes at later ticks.
    panel.OnButtonClick(ProgressPanel::kAbortId);
    // Only every 20 ms does the box look at the transfer.
    EXPECT_EQ(panel.Tick(30), ProgressPanel::State::Sending);
    // The worker stops at its next look; the box's next tick after that ends it.
    uint32_t now = 40;
    ProgressPanel::State state = panel.Tick(now);
    for (int i = 0; i < 2000 && state == ProgressPanel::State::Sending; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Advancing the panel's clock by kPollMs each round makes every tick a look at the
        // transfer.
        now += ProgressPanel::kPollMs;
        state = panel.Tick(now);
    }
    EXPECT_EQ(state, ProgressPanel::State::Finished);
    EXPECT_EQ(gHTTPTransfer.GetResultCode(), TransferAborted);

    gHTTPTransfer.Reset();
    CrashCatcher::SubmitReportThread();
    EXPECT_EQ(AwaitResult(gHTTPTransfer), TransferHttpError);
    EXPECT_EQ(panel.Tick(now + ProgressPanel::kPollMs), ProgressPanel::State::Failed);
    // Made ready for another try.
    EXPECT_EQ(gHTTPTransfer.GetResultCode(), TransferIdle);
    EXPECT_TRUE(boxes.History().empty());
}

TEST_F(ReportRetryTest, EndsWhenTheUserGivesUp)
{
    LoopbackHttpServer server({{"HTTP/1.1 500 Error\r\n\r\n", false}}, &loopback);
    CrashCatcher::SetReportServer("https://" + server.Address());
    // Cancel at the first failure ends the retries: one box and one request.
    boxes.Script(platform::BoxAnswer::Cancel);
    CrashCatcher::ShowProgressWindow();
    EXPECT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(server.Requests().size(), 1u);
}

} // namespace
