// The crash report: what happens after the platform's fault catcher has written down a
// fault. On the faulting thread, in an ordinary context, the application is silenced
// and its window hidden, the report gets readable function names and the application's
// own lines, goes on the clipboard and into "crash.txt", a demo being recorded is saved
// and attached, and the "Fatal Error!" window shows the report (on a run without a
// desktop the report is logged instead). The report can be posted as a multipart form
// only to an https report server that the program names, over TLS with a certificate
// trusted for it; the server is empty by default, so nothing is sent.
#pragma once

#include <string>

namespace platform
{
struct FaultReport;
}

namespace Dudi
{

namespace CrashCatcher
{

constexpr const char* kWindowTitle = "Fatal Error!";
constexpr const char* kTopText = "An unexpected error has occured!";
constexpr const char* kFailureText = "Failed to connect to server.";
constexpr const char* kBoundary = "---------------------------7d3e1f30eec";

// Reports every fault from now on; Uninstall puts back what was there before.
void Install();
void Uninstall();

// The continuation of a fault: the application's hook, then the report.
void UnhandledExceptionFilter(const platform::FaultReport& fault);
// Completes, stores, writes and shows the report the fault catcher made.
void HandleException(const std::string& report, const std::string& title);
// The report as for a fault at address, from the calling thread; the process then ends.
[[noreturn]] void RunReport(const void* address);

// Mangled function names ("_ZN4Dudi3FooEv") in the report made readable.
std::string UndecorateSymbols(const std::string& report);
// "crash.txt" in the working folder, created anew: the report and one more line break.
void WriteCrashFile(const std::string& report);
// Shows the report and waits for the user (logs it on a run without a desktop).
void ShowCrashWindow(const std::string& report, const std::string& title);

// The report server: "https://host[:port]"; empty (the default) offers no upload.
void SetReportServer(const std::string& server);
const std::string& GetReportServer();
// An https server is named: only then is the upload offered.
bool CanSendReport();
// The POST request of the upload: the multipart form of the report and the demo.
std::string BuildReportRequest();
// Hands the upload to the process's transfer.
void SubmitReportThread();

// What the last report left behind.
const std::string& GetErrorTitle();
const std::string& GetErrorText();
const std::string& GetDemoFile();
bool IsDemoAttached();

} // namespace CrashCatcher

} // namespace Dudi
