// A program that faults on purpose, for the crash report's tests. CRASH_MODE says how;
// modes ending in "-app" make the application object first, so its lines are in the
// report. It runs in the test's folder, where "crash.txt" is written.
#include "app/DudiAppBase.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace
{

std::string Mode()
{
    const char* mode = std::getenv("CRASH_MODE");
    return mode ? mode : "";
}

volatile int gZero = 0;
int* volatile gNowhere = nullptr;

__attribute__((noinline)) void WriteThroughNull()
{
    *gNowhere = 1;
}

__attribute__((noinline)) int DivideByZero()
{
    return 100 / gZero;
}

__attribute__((noinline)) void AbortOnPurpose()
{
    std::abort();
}

__attribute__((noinline)) void ThrowOnPurpose()
{
    throw std::runtime_error("thrown on purpose");
}

// The stack is meant to run out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
__attribute__((noinline)) int RecurseForever(int depth)
{
    volatile char frame[256];
    frame[0] = char(depth);
    return RecurseForever(depth + 1) + frame[0];
}
#pragma GCC diagnostic pop

// Faults while the program's static objects are still being built.
int FaultEarly()
{
    if (Mode() == "static")
        WriteThroughNull();
    return 0;
}
const int gEarly = FaultEarly();

} // namespace

int main()
{
    const std::string mode = Mode();
    Dudi::DudiAppBase* app = nullptr;
    if (mode.size() > 4 && mode.compare(mode.size() - 4, 4, "-app") == 0)
    {
        app = new Dudi::DudiAppBase();
        app->mProductName = "CrashHelper";
        app->mProductVersion = "7.5";
        app->mPrimaryThreadId = std::this_thread::get_id();
    }
    if (mode == "null-write" || mode == "null-write-app")
        WriteThroughNull();
    else if (mode == "divide")
        return DivideByZero();
    else if (mode == "abort")
        AbortOnPurpose();
    else if (mode == "uncaught")
        ThrowOnPurpose();
    else if (mode == "stack-overflow")
        return RecurseForever(0);
    else if (mode == "thread-app")
        std::thread(WriteThroughNull).join();
    else if (mode == "option-app")
        app->SplitCommandLine("-crash");
    else if (mode == "recording-app")
    {
        app->mRecordingDemo = true;
        app->mDemoFileName = "recorded.dmo";
        app->mUpdateCount = 3;
        app->DemoWriteHeader(false, 9);
        app->mUpdateCount = 40;
        WriteThroughNull();
    }
    delete app;
    return gEarly;
}
