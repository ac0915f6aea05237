// A program that faults on purpose, for the crash report's tests. CRASH_MODE says how;
// modes ending in "-app" make the application object first, so its lines are in the
// report (and its copies started as report viewers show it). It runs in the test's folder, where "crash.txt" is written.
#include "app/DudiAppBase.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's allocator calls these after each allocation and before each
// release.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*onAllocation)(const volatile void*, size_t), void (*onRelease)(const volatile void*));
#else
extern "C" void* __libc_malloc(size_t size);
#endif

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

// The allocator as the system's holds it: every allocation takes one lock, and the
// armed one faults while it holds it, so that no allocation can follow.
pthread_mutex_t gAllocatorLock = PTHREAD_MUTEX_INITIALIZER;
std::atomic<bool> gFaultInAllocator{false};
void* volatile gAllocated = nullptr;

void InsideTheAllocator()
{
    pthread_mutex_lock(&gAllocatorLock);
    if (gFaultInAllocator.exchange(false))
        WriteThroughNull();
    pthread_mutex_unlock(&gAllocatorLock);
}

#if defined(__SANITIZE_ADDRESS__)
void OnAllocation(const volatile void*, size_t)
{
    InsideTheAllocator();
}

void OnRelease(const volatile void*) {}

void LockAllocations()
{
    __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease);
}
#else
void LockAllocations() {}
#endif

// Faults while the program's static objects are still being built.
int FaultEarly()
{
    if (Mode() == "static")
        WriteThroughNull();
    return 0;
}
const int gEarly = FaultEarly();

} // namespace

#if !defined(__SANITIZE_ADDRESS__)
extern "C" void* malloc(size_t size)
{
    InsideTheAllocator();
    return __libc_malloc(size);
}
#endif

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
    else if (mode == "allocator-app")
    {
        LockAllocations();
        gFaultInAllocator = true;
        std::free(gAllocated = std::malloc(16));
    }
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
