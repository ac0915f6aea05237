#include "FaultCatcher.h"

#include "FaultText.h"

#include <SDL_version.h>
#include <atomic>
#include <backtrace.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <cxxabi.h>
#include <exception>
#include <fcntl.h>
#include <gnu/libc-version.h>
#include <string>
#include <sched.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <typeinfo>
#include <ucontext.h>
#include <unistd.h>

namespace platform
{

namespace
{

constexpr int kCaughtSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kSignalCount = sizeof(kCaughtSignals) / sizeof(kCaughtSignals[0]);
constexpr size_t kAltStackSize = 256 * 1024;
constexpr size_t kContinuationStackSize = 4 * 1024 * 1024;
constexpr size_t kReportSize = 64 * 1024;
constexpr size_t kLinesSize = 4 * 1024;
constexpr int kMaxFrames = 64;
// Long enough for the program's own lines and the crash file; a continuation that has
// not finished by then is stuck on a lock the faulting code held.
constexpr unsigned kWatchdogSeconds = 5;
constexpr size_t kViewerTextSize = 16 * 1024;
constexpr size_t kViewerStackSize = 64 * 1024;
constexpr int kMaxViewerArguments = 64;

struct CatcherState
{
    FaultContinuation continuation = nullptr;
    FaultLines lines = nullptr;
    bool installed = false;
    struct sigaction previous[kSignalCount] = {};
    std::terminate_handler previousTerminate = nullptr;
    backtrace_state* symbols = nullptr;
    char* continuationStack = nullptr;
    // Where the viewer's process runs until it becomes the viewer.
    char* viewerStack = nullptr;
    char systemInfo[1024] = {};
    char report[kReportSize] = {};
    char title[64] = {};
    int signal = 0;
    // Left by the terminate handler for the abort that follows it.
    char exceptionNote[1024] = {};
    std::atomic<bool> hasExceptionNote{false};
    // The thread whose fault is being reported (0: none yet).
    std::atomic<uint32_t> faultingThread{0};
    // The viewer's arguments, one after another, each ending in a zero; the first is the
    // program's path, the second the viewer's option (none: no viewer).
    char viewerText[kViewerTextSize] = {};
    size_t viewerLength = 0;
    int viewerArguments = 0;
    char* viewerArgv[kMaxViewerArguments + 1] = {};
    char crashPath[4096] = {};
    std::atomic<bool> viewerStarted{false};
};

CatcherState gState;

// For the functions that end the process or leave the handler for good: before a call
// that does not return the address checker settles its account of the stack, reading
// the memory map with the allocator, which the faulting code may hold.
#define DUDI_NO_ADDRESS_CHECK __attribute__((no_sanitize("address")))

uint32_t ThreadNumber()
{
    return uint32_t(syscall(SYS_gettid));
}

const char* SignalName(int signal)
{
    switch (signal)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// The name a fault of this kind has in the report's table; null for a kind the table
// does not name (an abort).
const char* ExceptionName(int signal, int code, uintptr_t dataAddress, uintptr_t stackPointer)
{
    switch (signal)
    {
    case SIGSEGV:
        // An access just below the stack pointer is the stack running out.
        if (code > 0 && dataAddress + 65536 >= stackPointer && dataAddress <= stackPointer + 256)
            return "Stack Overflow";
        return "Access Violation";
    case SIGBUS:
        return code == BUS_ADRALN ? "Data Type Misalignment" : "In Page Error";
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? "Privileged Instruction"
                                                        : "Illegal Instruction";
    case SIGFPE:
        switch (code)
        {
        case FPE_INTDIV:
            return "Integer Divide by Zero";
        case FPE_INTOVF:
            return "Integer Overflow";
        case FPE_FLTDIV:
            return "Divide by Zero";
        case FPE_FLTOVF:
            return "Float Overflow";
        case FPE_FLTUND:
            return "Float Underflow";
        case FPE_FLTRES:
            return "Float Inexact Result";
        case FPE_FLTSUB:
            return "Array Bounds Exceeded";
        default:
            return "Float Invalid Operation";
        }
    default:
        return nullptr;
    }
}

void PutModuleAddress(FaultText& text, const ModuleSpot& spot)
{
    text.Hex(unsigned(spot.segment), 4);
    text.Put(":");
    text.Hex(spot.offset, 8);
}

struct StackWalk
{
    FaultText* text;
    uintptr_t pcs[kMaxFrames];
    int count;
    // Set by the symbol callback.
    const char* symbol;
    uintptr_t symbolStart;
};

int CollectPc(void* data, uintptr_t pc)
{
    StackWalk& walk = *static_cast<StackWalk*>(data);
    if (walk.count >= kMaxFrames)
        return 1;
    // The unwinder ends the outermost frame with an address of all ones.
    if (pc == 0 || pc == ~uintptr_t(0))
        return 1;
    walk.pcs[walk.count++] = pc;
    return 0;
}

void IgnoreError(void*, const char*, int) {}

void TakeSymbol(void* data, uintptr_t, const char* symbol, uintptr_t start, uintptr_t)
{
    StackWalk& walk = *static_cast<StackWalk*>(data);
    walk.symbol = symbol;
    walk.symbolStart = start;
}

// One line per function at the address (inlined ones first), each followed by its
// source line when the debug information has one.
int PutFrame(void* data, uintptr_t pc, const char* file, int line, const char* function)
{
    StackWalk& walk = *static_cast<StackWalk*>(data);
    FaultText& text = *walk.text;
    ModuleSpot spot;
    FindModule(pc, spot);
    text.Hex(pc, 16);
    text.Put(" ");
    PutModuleAddress(text, spot);
    text.Put(" ");
    text.Put(FileNamePart(spot.path));
    const char* name = function ? function : walk.symbol;
    if (name)
    {
        text.Put(" ");
        text.Put(name);
        if (!function && pc >= walk.symbolStart)
        {
            text.Put("+0x");
            text.Hex(pc - walk.symbolStart, 1);
        }
    }
    text.Line();
    if (file)
    {
        text.Put("    ");
        text.Put(file);
        text.Put(" line ");
        text.Dec(line);
        text.Line();
    }
    return 0;
}

// The frame chain, for when the unwinder found nothing: the frame pointer of each frame
// leads to the one above it, as long as it stays inside the thread's stack.
void WalkFramePointers(FaultText& text, uintptr_t pc, uintptr_t frame, uintptr_t stackPointer)
{
    uintptr_t stackEnd = 0;
    if (!FindMappingEnd(stackPointer, stackEnd))
        return;
    for (int i = 0; i < kMaxFrames; ++i)
    {
        ModuleSpot spot;
        FindModule(pc, spot);
        text.Hex(pc, 16);
        text.Put("  ");
        text.Hex(frame, 16);
        text.Put("  ");
        PutModuleAddress(text, spot);
        text.Put(" ");
        text.Put(FileNamePart(spot.path));
        text.Line();
        if (frame < stackPointer || frame % 8 != 0 || frame + 16 > stackEnd)
            return;
        const uintptr_t* words = reinterpret_cast<const uintptr_t*>(frame);
        const uintptr_t next = words[0];
        pc = words[1];
        if (next <= frame || next % 8 != 0 || next + 16 > stackEnd)
            return;
        frame = next;
    }
}

void PutStack(FaultText& text, uintptr_t faultPc, uintptr_t frame, uintptr_t stackPointer)
{
    StackWalk walk{&text, {}, 0, nullptr, 0};
    if (gState.symbols)
        backtrace_simple(gState.symbols, 0, CollectPc, IgnoreError, &walk);
    // The handler's own frames come first; the report starts at the faulting one.
    int first = 0;
    for (int i = 0; i < walk.count; ++i)
    {
        if (walk.pcs[i] == faultPc)
        {
            first = i;
            break;
        }
    }
    if (walk.count == 0)
    {
        WalkFramePointers(text, faultPc, frame, stackPointer);
        return;
    }
    for (int i = first; i < walk.count; ++i)
    {
        walk.symbol = nullptr;
        walk.symbolStart = 0;
        backtrace_syminfo(gState.symbols, walk.pcs[i], TakeSymbol, IgnoreError, &walk);
        backtrace_pcinfo(gState.symbols, walk.pcs[i], PutFrame, IgnoreError, &walk);
    }
}

void PutRegister(FaultText& text, const char* name, long long value, int digits)
{
    text.Put(name);
    text.Put(":");
    text.Hex(uint64_t(value), digits);
}

// The general registers in the report's lines; an empty name ends a line.
struct RegisterSlot
{
    const char* name;
    int index;
};
constexpr RegisterSlot kRegisterLines[] = {
    {"RAX", REG_RAX},   {" RBX", REG_RBX}, {" RCX", REG_RCX}, {" RDX", REG_RDX}, {"", 0},
    {"RSI", REG_RSI},   {" RDI", REG_RDI}, {" R8", REG_R8},   {" R9", REG_R9},   {"", 0},
    {"R10", REG_R10},   {" R11", REG_R11}, {" R12", REG_R12}, {" R13", REG_R13}, {"", 0},
    {"R14", REG_R14},   {" R15", REG_R15}, {"", 0},           {"RIP", REG_RIP},  {" RSP", REG_RSP},
    {"  RBP", REG_RBP}, {"", 0},
};

void PutRegisters(FaultText& text, const mcontext_t& context)
{
    const greg_t* r = context.gregs;
    for (const RegisterSlot& slot : kRegisterLines)
    {
        if (slot.name[0])
            PutRegister(text, slot.name, r[slot.index], 16);
        else
            text.Line();
    }
    // CS, GS and FS share one word, 16 bits each from the lowest.
    const uint64_t segments = uint64_t(r[REG_CSGSFS]);
    PutRegister(text, "CS", (long long)(segments & 0xFFFF), 4);
    PutRegister(text, " FS", (long long)((segments >> 32) & 0xFFFF), 4);
    PutRegister(text, " GS", (long long)((segments >> 16) & 0xFFFF), 4);
    text.Line();
    PutRegister(text, "Flags", r[REG_EFL], 8);
    text.Line();
}

// Builds the report and the title from what the signal brought.
void BuildReport(int signal, const siginfo_t& info, const ucontext_t& context)
{
    const greg_t* r = context.uc_mcontext.gregs;
    const uintptr_t pc = uintptr_t(r[REG_RIP]);
    const uintptr_t stackPointer = uintptr_t(r[REG_RSP]);
    const uintptr_t dataAddress = uintptr_t(info.si_addr);
    const uintptr_t faultAddress = pc;

    FaultText text(gState.report, sizeof(gState.report));
    const char* name =
        ExceptionName(signal, info.si_code, dataAddress, stackPointer);
    if (name)
    {
        text.Put("Exception: ");
        text.Put(name);
        text.Put(" (signal ");
    }
    else
    {
        text.Put("Unknown exception: (signal ");
    }
    text.Put(SignalName(signal));
    text.Put(") at address ");
    text.Hex(faultAddress, 16);
    text.Put(" in thread ");
    text.Hex(ThreadNumber(), 1);
    text.Line();
    if ((signal == SIGSEGV || signal == SIGBUS) && info.si_code > 0)
    {
        text.Put("Accessed address: ");
        text.Hex(dataAddress, 16);
        text.Line();
    }
    if (signal == SIGABRT && gState.hasExceptionNote.load())
    {
        text.Put("Uncaught C++ exception: ");
        text.Put(gState.exceptionNote);
        text.Line();
    }

    ModuleSpot spot;
    FindModule(faultAddress, spot);
    text.Put("Module: ");
    text.Put(FileNamePart(spot.path));
    text.Line();
    text.Put("Logical Address: ");
    PutModuleAddress(text, spot);
    text.Line();
    text.Line();

    PutStack(text, pc, uintptr_t(r[REG_RBP]), stackPointer);
    text.Line();
    PutRegisters(text, context.uc_mcontext);
    text.Line();
    text.Put(gState.systemInfo);

    FaultText title(gState.title, sizeof(gState.title));
    title.Put("Exception at ");
    PutModuleAddress(title, spot);
}

void WriteCrashFile()
{
    const int file = open(kCrashFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return;
    WriteAll(file, gState.report, std::strlen(gState.report));
    char lines[kLinesSize];
    const size_t length = gState.lines ? gState.lines(lines, sizeof(lines)) : 0;
    if (length > 0)
    {
        WriteAll(file, "\r\n", 2);
        WriteAll(file, lines, length);
    }
    WriteAll(file, "\r\n", 2);
    close(file);
}

void AddViewerArgument(const char* argument)
{
    const size_t length = std::strlen(argument) + 1;
    if (gState.viewerArguments >= kMaxViewerArguments ||
        gState.viewerLength + length > sizeof(gState.viewerText))
        return;
    char* place = gState.viewerText + gState.viewerLength;
    std::memcpy(place, argument, length);
    gState.viewerLength += length;
    gState.viewerArgv[gState.viewerArguments++] = place;
    gState.viewerArgv[gState.viewerArguments] = nullptr;
}

// The crash file's full path: the working folder is the one the handler wrote it in.
void FindCrashPath()
{
    char folder[sizeof(gState.crashPath) - 16];
    if (syscall(SYS_getcwd, folder, sizeof(folder)) < 0)
        folder[0] = '\0';
    FaultText path(gState.crashPath, sizeof(gState.crashPath));
    path.Put(folder);
    path.Put("/");
    path.Put(kCrashFileName);
}

// The new process shares the faulting one's memory until it becomes the viewer, on a
// stack of its own that the address checker knows nothing of.
DUDI_NO_ADDRESS_CHECK int BecomeViewer(void*)
{
    sigset_t open;
    sigemptyset(&open);
    sigprocmask(SIG_SETMASK, &open, nullptr);
    execve("/proc/self/exe", gState.viewerArgv, environ);
    _exit(127);
}

// Runs the viewer, when there is one, and waits for it; then the process ends. Only
// system calls: neither fork's handlers nor the allocator may run here, so the viewer's
// process shares this one's memory until it starts the program anew.
[[noreturn]] DUDI_NO_ADDRESS_CHECK void RunViewerAndEnd()
{
    alarm(0);
    if (gState.viewerStarted.exchange(true) || gState.viewerArguments < 2 ||
        !gState.viewerStack)
        _exit(128 + gState.signal);
    const pid_t viewer = clone(BecomeViewer, gState.viewerStack + kViewerStackSize,
                               CLONE_VM | CLONE_VFORK | SIGCHLD, nullptr);
    if (viewer > 0)
    {
        int status = 0;
        while (waitpid(viewer, &status, 0) < 0 && errno == EINTR)
        {
        }
    }
    _exit(128 + gState.signal);
}

// The continuation did not finish in time: the report as the handler wrote it goes to
// the viewer.
DUDI_NO_ADDRESS_CHECK void OnWatchdog(int, siginfo_t*, void*)
{
    if (!gState.viewerStarted.load())
        RunViewerAndEnd();
}

[[noreturn]] DUDI_NO_ADDRESS_CHECK void RunContinuation()
{
    gState.continuation(FaultReport{gState.report, gState.title, gState.signal});
    RunViewerAndEnd();
}

// Lets the thread leave the handler into RunContinuation, on its own stack, with a
// clean floating-point state and the caught signals open again, so that a fault in the
// continuation is caught too.
void ResumeInContinuation(ucontext_t& context)
{
    uintptr_t top = uintptr_t(gState.continuationStack + kContinuationStackSize) & ~uintptr_t(15);
    // As after a call: a zero return address, which also ends any walk of this stack.
    top -= sizeof(uintptr_t);
    *reinterpret_cast<uintptr_t*>(top) = 0;
    greg_t* r = context.uc_mcontext.gregs;
    r[REG_RSP] = greg_t(top);
    r[REG_RBP] = 0;
    r[REG_RIP] = greg_t(reinterpret_cast<uintptr_t>(&RunContinuation));
    // Direction, trap and alignment-check flags off.
    r[REG_EFL] &= ~greg_t((1 << 8) | (1 << 10) | (1 << 18));
    if (context.uc_mcontext.fpregs)
    {
        context.uc_mcontext.fpregs->cwd = 0x037F;
        context.uc_mcontext.fpregs->swd = 0;
        context.uc_mcontext.fpregs->ftw = 0;
        context.uc_mcontext.fpregs->mxcsr = 0x1F80;
    }
    for (int signal : kCaughtSignals)
        sigdelset(&context.uc_sigmask, signal);
    sigdelset(&context.uc_sigmask, SIGALRM);
}

DUDI_NO_ADDRESS_CHECK void OnFault(int signal, siginfo_t* info, void* rawContext)
{
    const uint32_t self = ThreadNumber();
    uint32_t expected = 0;
    if (!gState.faultingThread.compare_exchange_strong(expected, self))
    {
        // The report itself failed: the viewer shows what the crash file already holds.
        if (expected == self)
            RunViewerAndEnd();
        // Another thread is reporting its fault; this one waits for the process to end.
        for (;;)
            pause();
    }
    gState.signal = signal;
    ucontext_t& context = *static_cast<ucontext_t*>(rawContext);
    BuildReport(signal, *info, context);
    WriteCrashFile();
    if (gState.viewerArguments >= 2)
    {
        FindCrashPath();
        AddViewerArgument(gState.crashPath);
        AddViewerArgument(gState.title);
    }
    if (!gState.continuation || !gState.continuationStack)
        RunViewerAndEnd();
    struct sigaction watchdog = {};
    watchdog.sa_sigaction = OnWatchdog;
    watchdog.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&watchdog.sa_mask);
    sigaction(SIGALRM, &watchdog, nullptr);
    alarm(kWatchdogSeconds);
    ResumeInContinuation(context);
}

// An exception that nothing caught: its type and text are noted for the report of the
// abort that follows.
void OnTerminate()
{
    FaultText note(gState.exceptionNote, sizeof(gState.exceptionNote));
    if (const std::type_info* type = abi::__cxa_current_exception_type())
    {
        int status = 0;
        char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        note.Put(readable ? readable : type->name());
        std::free(readable);
        try
        {
            throw;
        }
        catch (const std::exception& exception)
        {
            note.Put(": ");
            note.Put(exception.what());
        }
        catch (...)
        {
        }
    }
    else
    {
        note.Put("terminate called without an active exception");
    }
    gState.hasExceptionNote = true;
    std::abort();
}

// Made when the catcher is installed, in an ordinary context: the system does not
// change while the program runs.
void DescribeSystem()
{
    std::string lines;
    utsname system;
    if (uname(&system) == 0)
        lines += std::string("System: ") + system.sysname + " " + system.release + " " +
                 system.version + " " + system.machine + "\r\n";
    lines += std::string("C Library: glibc ") + gnu_get_libc_version() + "\r\n";
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    lines += "SDL Ver: " + std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." +
             std::to_string(sdl.patch) + "\r\n";
    FaultText text(gState.systemInfo, sizeof(gState.systemInfo));
    text.Put(lines.c_str());
}

// Memory the handler needs is taken now: nothing can be had safely inside it.
bool PrepareMemory()
{
    if (!gState.continuationStack)
    {
        void* stack = mmap(nullptr, kContinuationStackSize, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (stack == MAP_FAILED)
            return false;
        gState.continuationStack = static_cast<char*>(stack);
    }
    if (!gState.viewerStack)
    {
        void* stack = mmap(nullptr, kViewerStackSize, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (stack == MAP_FAILED)
            return false;
        gState.viewerStack = static_cast<char*>(stack);
    }
    void* altStack = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (altStack == MAP_FAILED)
        return false;
    stack_t stack = {};
    stack.ss_sp = altStack;
    stack.ss_size = kAltStackSize;
    if (sigaltstack(&stack, nullptr) != 0)
    {
        munmap(altStack, kAltStackSize);
        return false;
    }
    return true;
}

} // namespace

void InstallFaultCatcher(FaultContinuation continuation)
{
    gState.continuation = continuation;
    if (gState.installed)
        return;
    if (!PrepareMemory())
        return;
    if (!gState.symbols)
        gState.symbols = backtrace_create_state(nullptr, 1, IgnoreError, nullptr);
    DescribeSystem();
    struct sigaction action = {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kCaughtSignals[i], &action, &gState.previous[i]);
    gState.previousTerminate = std::set_terminate(OnTerminate);
    gState.installed = true;
}

void SetFaultLines(FaultLines lines)
{
    gState.lines = lines;
}

void UninstallFaultCatcher()
{
    if (!gState.installed)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kCaughtSignals[i], &gState.previous[i], nullptr);
    std::set_terminate(gState.previousTerminate);
    gState.installed = false;
}

bool FaultCatcherInstalled()
{
    return gState.installed;
}

void SetFaultViewer(const char* option)
{
    gState.viewerLength = 0;
    gState.viewerArguments = 0;
    gState.viewerArgv[0] = nullptr;
    if (!option)
        return;
    char program[4096];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
    program[length > 0 ? length : 0] = '\0';
    AddViewerArgument(program);
    AddViewerArgument(option);
}

void AddFaultViewerArgument(const char* argument)
{
    if (gState.viewerArguments >= 2)
        AddViewerArgument(argument);
}

void StopFaultWatchdog()
{
    alarm(0);
}

uint32_t CurrentThreadNumber()
{
    return ThreadNumber();
}

} // namespace platform
