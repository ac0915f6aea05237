// The crash report: what happens after the platform's fault catcher has written down a
// fault. On the faulting thread, in an ordinary context, the application is silenced,
// the report gets readable function names and the application's own lines and goes
// into "crash.txt", and a demo being recorded is saved and attached. While an
// application exists the faulting process then hands the report to a fresh copy of the
// program (the report viewer), which shows the "Fatal Error!" window on a desktop
// connection of its own, with the report on the clipboard while the window shows: the
// faulting process's connection and allocator may be held by the code that faulted.
// Without an application the faulting thread shows the window itself. On a run without
// a desktop the report is logged instead. The report can be posted as a multipart form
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
// The first argument of the report viewer.
constexpr const char* kViewerOption = "-crashreport";

// Reports every fault from now on; Uninstall puts back what was there before.
void Install();
void Uninstall();

// Whether a fault starts the report viewer: while an application exists.
void UseViewer(bool use);
// In a process started as the report viewer: shows the report it was given and ends
// the process. Otherwise nothing happens.
void RunViewerIfAsked();

// The continuation of a fault: the application's hook, then the report.
void UnhandledExceptionFilter(const platform::FaultReport& fault);
// Completes, stores, writes and shows the report the fault catcher made.
void HandleException(const std::string& report, const std::string& title);

// Mangled function names ("_ZN4Dudi3FooEv") in the report made readable.
std::string UndecorateSymbols(const std::string& report);
// "crash.txt" in the working folder, created anew: the report and one more line break.
void WriteCrashFile(const std::string& report);
// Shows the report and waits for the user; logs it when no window can show it (a headless
// run, or no display to reach).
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
// Whether its window puts it on the clipboard: not without the application, nor while
// a demo plays back.
bool IsReportForClipboard();

} // namespace CrashCatcher

} // namespace Dudi
