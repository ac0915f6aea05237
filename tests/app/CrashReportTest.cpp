// Faults on purpose in a program of their own: each leaves "crash.txt" naming the
// fault, the faulting function and the registers, ends the program with 128 plus the
// signal's number, never hangs and, without a desktop, logs the report instead of
// showing a window. The report's window puts it on the clipboard only for a fault of the
// application's that comes outside the playback of a demo.
#include "app/CrashCatcher.h"
#include "app/DudiAppBase.h"
#include "core/Buffer.h"
#include "support/ChildProcess.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct FaultCase
{
    const char* name;
    const char* mode;
    const char* exceptionLine; // how the report's first line begins
    const char* function;      // a frame of the report's stack
    int exitCode;
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c)
{
    return out << c.name;
}

const FaultCase kFaultCases[] = {
    {"NullWrite", "null-write", "Exception: Access Violation (signal SIGSEGV) at address ",
     "WriteThroughNull", 128 + 11},
    {"DivideByZero", "divide", "Exception: Integer Divide by Zero (signal SIGFPE) at address ",
     "DivideByZero", 128 + 8},
    {"Abort", "abort", "Unknown exception: (signal SIGABRT) at address ", "AbortOnPurpose",
     128 + 6},
    {"UncaughtException", "uncaught", "Unknown exception: (signal SIGABRT) at address ",
     "ThrowOnPurpose", 128 + 6},
    {"StackOverflow", "stack-overflow", "Exception: Stack Overflow (signal SIGSEGV) at address ",
     "RecurseForever", 128 + 11},
    {"OtherThread", "thread-app", "Exception: Access Violation (signal SIGSEGV) at address ",
     "WriteThroughNull", 128 + 11},
    {"CrashOption", "option-app", "Exception: Access Violation (signal SIGSEGV) at address ",
     "DudiAppBase::RunCrashReport", 128 + 11},
    {"FaultInTheAllocator", "allocator-app",
     "Exception: Access Violation (signal SIGSEGV) at address ", "InsideTheAllocator", 128 + 11},
    {"BeforeMain", "static", "Exception: Access Violation (signal SIGSEGV) at address ",
     "WriteThroughNull", 128 + 11},
};

// Runs the helper in a folder of its own; its crash file and its log.
struct HelperRun
{
    testing_support::TempFolder folder;
    int exitCode = 0;
    std::string crashFile;
    std::string log;
};

// The helper as this build makes it, or the one CRASH_HELPER_PROGRAM names (the build's
// copy with the fault's way optimised).
std::string HelperProgram()
{
    const char* other = std::getenv("CRASH_HELPER_PROGRAM");
    return other && *other ? other : CRASH_HELPER;
}

void RunHelper(const std::string& mode, HelperRun& run)
{
    testing_support::ScopedWorkingFolder inside(run.folder.Path());
    testing_support::ChildProcess helper(
        {HelperProgram()}, run.folder.Path() + "log.txt",
        {"CRASH_MODE=" + mode, "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(helper.Started());
    run.exitCode = helper.Wait(30000);
    run.crashFile = run.folder.Read("crash.txt");
    run.log = run.folder.Read("log.txt");
}

class CrashReportTest : public testing::TestWithParam<FaultCase>
{
};

TEST_P(CrashReportTest, LeavesAReportAndEndsWithTheSignalsCode)
{
    const FaultCase& c = GetParam();
    HelperRun run;
    RunHelper(c.mode, run);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.log;
    const std::string& report = run.crashFile;
    ASSERT_EQ(report.rfind(c.exceptionLine, 0), 0u) << report;
    EXPECT_NE(report.find(c.function), std::string::npos) << report;
    for (const char* line : {"\r\nModule: ", "\r\nLogical Address: ", "\r\nRAX:", "\r\nRIP:",
                             "  RBP:", "\r\nFlags:", "\r\nSystem: Linux"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    // Every line break is CR LF, and the file ends in one.
    EXPECT_EQ(report.find("\r\r"), std::string::npos);
    for (size_t at = report.find('\n'); at != std::string::npos; at = report.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && report[at - 1] == '\r') << "bare line feed at " << at;
    EXPECT_EQ(report.compare(report.size() - 2, 2, "\r\n"), 0);
    // Without a desktop the report goes to the log, and no window is tried.
    EXPECT_NE(run.log.find("Fatal Error! Exception at "), std::string::npos) << run.log;
}

INSTANTIATE_TEST_SUITE_P(Faults, CrashReportTest, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase>& info)
                         { return std::string(info.param.name); });

TEST(CrashReport, NamesTheUncaughtExceptionAndItsText)
{
    HelperRun run;
    RunHelper("uncaught", run);
    EXPECT_NE(
        run.crashFile.find("\r\nUncaught C++ exception: std::runtime_error: thrown on purpose\r\n"),
        std::string::npos)
        << run.crashFile;
}

void ExpectApplicationLines(const std::string& report)
{
    EXPECT_NE(report.find("\r\n\r\nProduct: CrashHelper\r\nVersion: 7.5\r\n"
                          "Time Loaded: 00:00:0"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\r\nFullscreen: No\r\nPrimary ThreadId: "), std::string::npos);
}

TEST(CrashReport, CarriesTheApplicationsLinesOnlyWhenItExists)
{
    HelperRun withApp;
    RunHelper("null-write-app", withApp);
    ExpectApplicationLines(withApp.crashFile);
    // Mangled names are made readable.
    EXPECT_EQ(withApp.crashFile.find(" _Z"), std::string::npos) << withApp.crashFile;

    HelperRun without;
    RunHelper("null-write", without);
    EXPECT_EQ(without.crashFile.find("Product: "), std::string::npos);
}

TEST(CrashReport, CarriesTheApplicationsLinesWhenTheFaultHoldsTheAllocator)
{
    // Whatever the report would add next waits for the allocator until the watchdog
    // gives up: the crash file is the one the fault's handler wrote.
    HelperRun run;
    RunHelper("allocator-app", run);
    ExpectApplicationLines(run.crashFile);
}

TEST(CrashReport, SavesTheDemoBeingRecordedWithAClosingPadding)
{
    HelperRun run;
    RunHelper("recording-app", run);
    const std::string demo = run.folder.Read("recorded.dmo");
    // Magic, version 2, seed, the version text "7.5", an empty marker block, 40 updates.
    ASSERT_GE(demo.size(), 31u) << "no demo saved";
    Dudi::Buffer file;
    file.SetData(reinterpret_cast<const uint8_t*>(demo.data()), int(demo.size()));
    EXPECT_EQ(uint32_t(file.ReadLong()), 0x42BEEF78u);
    EXPECT_EQ(file.ReadLong(), 2);
    file.ReadLong();
    EXPECT_EQ(file.ReadShort(), 3);
    uint8_t version[3];
    file.ReadBytes(version, 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(version), 3), "7.5");
    EXPECT_EQ(file.ReadLong(), 4);
    EXPECT_EQ(file.ReadLong(), 0);
    EXPECT_EQ(file.ReadLong(), 40);
    // The command at update 3, two paddings of 15 updates and the crash's own at 40.
    const int expected[][2] = {{3, 9}, {15, 31}, {15, 31}, {7, 31}};
    for (const auto& command : expected)
    {
        EXPECT_EQ(file.ReadNumBits(4, false), command[0]);
        EXPECT_EQ(file.ReadNumBits(1, false), 0);
        EXPECT_EQ(file.ReadNumBits(5, false), command[1]);
    }
}

struct ClipboardCase
{
    const char* name;
    bool application;
    bool playingDemo;
    bool copied;
};

class CrashReportClipboard : public testing::TestWithParam<ClipboardCase>
{
};

TEST_P(CrashReportClipboard, TakesTheReportOnlyFromTheApplicationOutsideAPlayback)
{
    testing_support::TempFolder folder;
    testing_support::ScopedWorkingFolder inside(folder.Path());
    std::unique_ptr<Dudi::DudiAppBase> app;
    if (GetParam().application)
    {
        app = std::make_unique<Dudi::DudiAppBase>();
        app->mPlayingDemo = GetParam().playingDemo;
    }
    Dudi::CrashCatcher::HandleException("Exception: Access Violation (signal SIGSEGV)\r\n",
                                        "Exception at 0002:00001234");
    EXPECT_EQ(Dudi::CrashCatcher::IsReportForClipboard(), GetParam().copied);
    // Letting go of the demo ends its playback, which must not make the report go.
    if (app)
    {
        EXPECT_FALSE(app->mPlayingDemo);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrashReportClipboard,
    testing::Values(ClipboardCase{"WithoutTheApplication", false, false, false},
                    ClipboardCase{"FromTheApplication", true, false, true},
                    ClipboardCase{"DuringAPlayback", true, true, false}),
    [](const testing::TestParamInfo<ClipboardCase>& info) { return std::string(info.param.name); });

} // namespace
