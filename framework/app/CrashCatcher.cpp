#include "CrashCatcher.h"

#include "CrashReportWindows.h"

#include "DudiAppBase.h"
#include "HTTPTransfer.h"

#include "core/PakInterface.h"
#include "core/StringHelpers.h"

#include "platform/files/FileOpen.h"
#include "platform/system/Clock.h"
#include "platform/system/CommandLine.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/FaultCatcher.h"
#include "platform/system/Headless.h"
#include "platform/system/MessageBoxes.h"
#include "platform/system/Utf.h"
#include "platform/window/Clipboard.h"
#include "platform/window/WinCodes.h"
#include "widgets/WidgetManager.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

namespace Dudi
{

namespace CrashCatcher
{

namespace
{

constexpr const char* kDemoFileField = "demofile";
constexpr const char* kDemoAttachmentName = "brisko.dmo";

// The process-wide texts of the report. Made on first use, so that a fault while the
// program's other static objects are still being built finds them.
struct CrashState
{
    std::string errorTitle;
    std::string errorText;
    std::string userText;
    std::string demoFile;
    bool attachDemo = false;
    // The report goes to the clipboard once its window shows: a fault of the
    // application's, outside the playback of a demo.
    bool copyReport = false;
    std::string reportServer;
    // What the upload takes from the application: only with one can it be sent.
    bool fromApplication = false;
    std::string product;
    std::string version;
    std::map<std::string, std::string> fields;
};

CrashState& State()
{
    static CrashState state;
    return state;
}

bool EndsName(char c)
{
    return c == ' ' || c == '+' || c == '\r' || c == '\n' || c == '\0';
}

std::string WholeFile(const std::string& name)
{
    std::string bytes;
    PakFile* file = PakOpen(name, "rb");
    if (!file)
        return bytes;
    PakSeek(file, 0, SEEK_END);
    const long size = PakTell(file);
    PakSeek(file, 0, SEEK_SET);
    if (size > 0)
    {
        bytes.resize(size_t(size));
        bytes.resize(PakRead(&bytes[0], 1, bytes.size(), file));
    }
    PakClose(file);
    return bytes;
}

void AddFormPart(std::string& body, const std::string& name, const std::string& value)
{
    body += std::string("--") + kBoundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
    body += value + "\r\n";
}

// The server as the Host header names it: without its scheme and path.
std::string HostOf(const std::string& server)
{
    const size_t slashes = server.find("//");
    const std::string rest = slashes == std::string::npos ? server : server.substr(slashes + 2);
    return rest.substr(0, rest.find('/'));
}

// A demo being recorded ends with the crash and goes with the report; a file the
// application names goes in its place. No demo traffic follows.
void AttachDemo(DudiAppBase& app)
{
    CrashState& state = State();
    state.attachDemo = false;
    if (app.mRecordingDemo)
    {
        app.SaveDemo();
        state.demoFile = app.mDemoFileName;
        state.attachDemo = true;
    }
    const std::string other = app.GetCrashDemoFile();
    if (!other.empty())
    {
        state.demoFile = other;
        state.attachDemo = true;
    }
    app.mRecordingDemo = false;
    app.mPlayingDemo = false;
}

void TakeApplicationFields(DudiAppBase& app)
{
    CrashState& state = State();
    state.fromApplication = true;
    state.product = app.mProductName;
    state.version = app.mProductVersion;
    state.fields.clear();
    app.AddCrashReportFields(state.fields);
}

// The report with readable names and the application's lines, stored, written and
// given the application's demo; what is left is to show it.
std::string CompleteReport(const std::string& report, const std::string& title)
{
    CrashState& state = State();
    DudiAppBase* app = gDudiAppBase;
    state.errorTitle = title;
    std::string text = UndecorateSymbols(report);
    if (app)
    {
        const std::string lines = app->DescribeForCrashReport();
        if (!lines.empty())
            text += "\r\n" + lines;
    }
    state.errorText = text;
    WriteCrashFile(text);
    // Before the demo is let go, which ends its playback.
    state.copyReport = app && !app->mPlayingDemo;
    if (app)
    {
        TakeApplicationFields(*app);
        AttachDemo(*app);
    }
    return text;
}

// Inside the fault handler: the application's lines, when there is one.
size_t ApplicationLines(char* buffer, size_t size)
{
    const DudiAppBase* app = gDudiAppBase;
    return app ? app->WriteCrashReportLines(buffer, size) : 0;
}

// The viewer's arguments after the crash file and the title: pairs of a name and a
// value, and "-field" with a form field's name and value.
constexpr const char* kServerArgument = "-server";
constexpr const char* kProductArgument = "-product";
constexpr const char* kVersionArgument = "-version";
constexpr const char* kDemoArgument = "-demo";
constexpr const char* kFieldArgument = "-field";
constexpr const char* kClipboardArgument = "-clipboard";

void PassToViewer()
{
    const CrashState& state = State();
    const std::string copy = state.copyReport ? "1" : "0";
    const std::pair<const char*, const std::string*> pairs[] = {
        {kServerArgument, &state.reportServer},
        {kProductArgument, &state.product},
        {kVersionArgument, &state.version},
        {kClipboardArgument, &copy}};
    for (const auto& pair : pairs)
    {
        platform::AddFaultViewerArgument(pair.first);
        platform::AddFaultViewerArgument(pair.second->c_str());
    }
    if (state.attachDemo)
    {
        platform::AddFaultViewerArgument(kDemoArgument);
        platform::AddFaultViewerArgument(state.demoFile.c_str());
    }
    for (const auto& field : state.fields)
    {
        platform::AddFaultViewerArgument(kFieldArgument);
        platform::AddFaultViewerArgument(field.first.c_str());
        platform::AddFaultViewerArgument(field.second.c_str());
    }
}

// Takes the state the faulting process passed; false when an argument lacks its value.
bool TakeViewerArguments(const std::vector<std::string>& arguments, size_t first)
{
    CrashState& state = State();
    state.fromApplication = true;
    size_t i = first;
    while (i < arguments.size())
    {
        const std::string& name = arguments[i];
        if (i + 1 >= arguments.size())
            return false;
        const std::string& value = arguments[i + 1];
        i += 2;
        if (name == kServerArgument)
            state.reportServer = value;
        else if (name == kProductArgument)
            state.product = value;
        else if (name == kVersionArgument)
            state.version = value;
        else if (name == kClipboardArgument)
            state.copyReport = value == "1";
        else if (name == kDemoArgument)
        {
            state.demoFile = value;
            state.attachDemo = true;
        }
        else if (name == kFieldArgument && i < arguments.size())
            state.fields[value] = arguments[i++];
        else
            return false;
    }
    return true;
}

std::string WithoutCarriageReturns(const std::string& text)
{
    std::string plain;
    for (char c : text)
        if (c != '\r')
            plain += c;
    return plain;
}

} // namespace

void Install()
{
    platform::InstallFaultCatcher(&UnhandledExceptionFilter);
    platform::SetFaultLines(&ApplicationLines);
}

void Uninstall()
{
    platform::UninstallFaultCatcher();
}

void UseViewer(bool use)
{
    platform::SetFaultViewer(use ? kViewerOption : nullptr);
}

void RunViewerIfAsked()
{
    const std::vector<std::string> arguments = platform::ProcessArguments();
    if (arguments.size() < 4 || arguments[1] != kViewerOption)
        return;
    std::ifstream file(arguments[2], std::ios::binary);
    std::string report((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The crash file ends in one more line break than the report.
    if (report.size() >= 2 && report.compare(report.size() - 2, 2, "\r\n") == 0)
        report.resize(report.size() - 2);
    CrashState& state = State();
    state.errorTitle = arguments[3];
    state.errorText = report;
    if (!TakeViewerArguments(arguments, 4))
    {
        state.fromApplication = false;
        state.copyReport = false;
    }
    ShowCrashWindow(report, state.errorTitle);
    _exit(0);
}

void UnhandledExceptionFilter(const platform::FaultReport& fault)
{
    DudiAppBase* app = gDudiAppBase;
    if (!app)
    {
        HandleException(fault.text, fault.title);
        return;
    }
    app->OnCrash();
    CompleteReport(fault.text, fault.title);
    PassToViewer();
}

void HandleException(const std::string& report, const std::string& title)
{
    const std::string text = CompleteReport(report, title);
    ShowCrashWindow(text, title);
}

std::string UndecorateSymbols(const std::string& report)
{
    std::string result;
    size_t i = 0;
    while (i < report.size())
    {
        const bool startsName = report.compare(i, 2, "_Z") == 0 &&
                                (i == 0 || report[i - 1] == ' ' || report[i - 1] == '\n');
        if (!startsName)
        {
            result += report[i++];
            continue;
        }
        size_t end = i;
        while (end < report.size() && !EndsName(report[end]))
            ++end;
        const std::string mangled = report.substr(i, end - i);
        int status = 0;
        char* readable = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
        result += readable ? readable : mangled;
        std::free(readable);
        i = end;
    }
    return result;
}

void WriteCrashFile(const std::string& report)
{
    FILE* file = platform::OpenFile(platform::kCrashFileName, "wb");
    if (!file)
        return;
    std::fwrite(report.data(), 1, report.size(), file);
    std::fwrite("\r\n", 1, 2, file);
    std::fclose(file);
}

void ShowCrashWindow(const std::string& report, const std::string& title)
{
    if (!platform::IsHeadless())
    {
        // From here on the user decides how long the report stays.
        platform::StopFaultWatchdog();
        // An upload needs the application's own fields: without them it cannot be sent.
        CrashReportPanel panel(WithoutCarriageReturns(report), CanSendReport(),
                               State().fromApplication);
        CrashWindowContent content;
        content.add = [&](WidgetManager& manager) { panel.AddTo(manager); };
        content.remove = [&](WidgetManager& manager) { panel.RemoveFrom(manager); };
        content.step = [&] { return panel.mChoice == CrashReportPanel::Choice::Waiting; };
        content.close = [&] { panel.mChoice = CrashReportPanel::Choice::Close; };
        // The clipboard's text is served by a window of the program's own, and only
        // while the program runs: the report's window is that window.
        content.shown = [&]
        {
            if (State().copyReport)
                platform::SetClipboardText(platform::Utf16ToUtf8(StringToWString(report)));
        };
        if (RunCrashWindow(kWindowTitle,
                           Rect(64, 64, CrashReportPanel::kWidth, CrashReportPanel::kHeight),
                           content))
        {
            if (panel.mChoice == CrashReportPanel::Choice::Send)
                ShowSubmitInfoWindow();
            return;
        }
    }
    // No window to wait on, whether on purpose or for want of a display: the report goes
    // to the log and the program ends with its crash file.
    platform::DebugOutput(std::string(kWindowTitle) + " " + title + "\r\n" + kTopText + "\r\n" +
                          report + "\r\n");
}

void SetReportServer(const std::string& server)
{
    State().reportServer = server;
}

const std::string& GetReportServer()
{
    return State().reportServer;
}

bool CanSendReport()
{
    const std::string& server = GetReportServer();
    return HTTPTransfer::IsSecureAddress(server) && !HostOf(server).empty();
}

std::string BuildReportRequest()
{
    CrashState& state = State();
    std::string body;
    for (const auto& field : state.fields)
        AddFormPart(body, field.first, field.second);
    AddFormPart(body, "prod", state.product);
    AddFormPart(body, "version", state.version);
    AddFormPart(body, "usertext", state.userText);
    AddFormPart(body, "errortitle", state.errorTitle);
    AddFormPart(body, "errortext", state.errorText);
    if (state.attachDemo)
    {
        body += std::string("--") + kBoundary + "\r\n";
        body += std::string("Content-Disposition: form-data; name=\"") + kDemoFileField +
                "\"; filename=\"" + kDemoAttachmentName + "\"\r\n";
        body += "Content-Type: application/octet-stream\r\n\r\n";
        body += WholeFile(state.demoFile) + "\r\n";
    }
    body += std::string("--") + kBoundary + "--\r\n";

    return std::string("POST /vestrale_error.php HTTP/1.1\r\n") +
           "Content-Type: multipart/form-data; boundary=" + kBoundary + "\r\n" +
           "User-Agent: Mozilla/4.0 (compatible; brisko)\r\n" +
           "Host: " + HostOf(state.reportServer) + "\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n" + "Connection: close\r\n" +
           "\r\n" + body;
}

void SubmitReportThread()
{
    gHTTPTransfer.SendRequest(BuildReportRequest());
}

void ShowSubmitInfoWindow()
{
    SubmitInfoPanel panel(State().fromApplication);
    CrashWindowContent content;
    content.add = [&](WidgetManager& manager) { panel.AddTo(manager); };
    content.remove = [&](WidgetManager& manager) { panel.RemoveFrom(manager); };
    content.step = [&] { return panel.mChoice == SubmitInfoPanel::Choice::Waiting; };
    content.close = [&] { panel.mChoice = SubmitInfoPanel::Choice::Abort; };
    if (!RunCrashWindow(kDetailsTitle,
                        Rect(80, 80, SubmitInfoPanel::kWidth, SubmitInfoPanel::kHeight), content) ||
        panel.mChoice != SubmitInfoPanel::Choice::Continue)
        return;
    State().userText = panel.UserText();
    ShowProgressWindow();
}

void ShowProgressWindow()
{
    platform::Clock& clock = platform::GetClock();
    for (;;)
    {
        SubmitReportThread();
        ProgressPanel panel(gHTTPTransfer, clock.TimerMs());
        ProgressPanel::State state = ProgressPanel::State::Sending;
        CrashWindowContent content;
        content.add = [&](WidgetManager& manager) { panel.AddTo(manager); };
        content.remove = [&](WidgetManager& manager) { panel.RemoveFrom(manager); };
        content.step = [&]
        {
            state = panel.Tick(clock.TimerMs());
            return state == ProgressPanel::State::Sending;
        };
        content.close = [&] { panel.Abort(); };
        if (!RunCrashWindow(kProgressTitle,
                            Rect(64, 64, ProgressPanel::kWidth, ProgressPanel::kHeight), content))
        {
            // No window to show it in: the transfer's own time limits end the wait.
            while (content.step())
                clock.SleepMs(ProgressPanel::kPollMs);
        }
        if (state != ProgressPanel::State::Failed)
            return;
        if (platform::GetMessageBoxes().Show(kFailureText, "Connection Failed",
                                             platform::BoxType::RetryCancel |
                                                 platform::BoxType::IconError) !=
            platform::BoxAnswer::Retry)
            return;
    }
}

const std::string& GetErrorTitle()
{
    return State().errorTitle;
}

const std::string& GetErrorText()
{
    return State().errorText;
}

const std::string& GetDemoFile()
{
    return State().demoFile;
}

bool IsDemoAttached()
{
    return State().attachDemo;
}

bool IsReportForClipboard()
{
    return State().copyReport;
}

} // namespace CrashCatcher

} // namespace Dudi
