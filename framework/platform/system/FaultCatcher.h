// Faults that nothing else handles: a bad memory access, an illegal instruction, an
// arithmetic fault, an abort and a C++ exception that no handler caught.
//
// The signal handler runs on a stack of its own (the fault may come from a stack that
// has run out) and does only what is safe inside a signal handler: it records the
// signal and the registers, writes the report of the fault into memory set aside when
// the catcher was installed (exception line, module and logical address, the stack
// with the names of its functions, the registers, the system), and stores it in the
// crash file. It then lets the faulting thread go on in an ordinary context, on another
// stack set aside for it, in the continuation the program gave: there the program adds
// its own lines. The faulting code never runs again. When the continuation returns,
// faults in turn or hangs past the watchdog, the process starts its report viewer when
// it has one, waits for it and ends with the exit code 128 plus the signal's number.
//
// The viewer is a fresh copy of the program, started without anything that could need a
// lock the faulting code may hold (no allocation, no fork handlers): it shows the report
// on a desktop connection of its own, where the faulting process's may be held by the
// interrupted call. Its arguments are the viewer's option, the crash file's full path,
// the report's title and those the continuation added.
//
// A logical address is "segment:offset": the number of the module's mapped segment that
// holds the address (from 1) and the address relative to the module's load base, which
// is what addr2line takes for that module.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform
{

// The report of a fault as the handler made it: CR LF line ends, and the title
// "Exception at segment:offset" of the faulting instruction.
struct FaultReport
{
    const char* text;
    const char* title;
    int signal;
};

using FaultContinuation = void (*)(const FaultReport& report);
// Writes the program's own lines of the report into the buffer and gives their length.
// It runs inside the signal handler, so it may only do what is safe there.
using FaultLines = size_t (*)(char* buffer, size_t size);

// The file the handler writes in the working folder.
constexpr const char* kCrashFileName = "crash.txt";

// Catches faults from now on, in every thread. The continuation runs after a fault; with
// none the process ends once the crash file is written. Repeating it only replaces the
// continuation.
void InstallFaultCatcher(FaultContinuation continuation);
// The program's lines that the handler's crash file ends with, after an empty line: the
// fault may have interrupted the allocator or a lock that the continuation then waits
// on until the watchdog gives up, and the report keeps them all the same. The
// continuation writes the file anew with the lines of its own.
void SetFaultLines(FaultLines lines);
// Puts back the handling that was in force before.
void UninstallFaultCatcher();
bool FaultCatcherInstalled();

// Names the option that starts the viewer; null (the default) starts none. Copied.
void SetFaultViewer(const char* option);
// One more argument for the viewer, from the continuation: copied into memory set aside
// when the catcher was installed; one that does not fit is dropped.
void AddFaultViewerArgument(const char* argument);

// A continuation that could hang on a lock the faulting code held is given up after a
// few seconds; a continuation that waits on the user (a window) calls this first.
void StopFaultWatchdog();

// The kernel's number of the calling thread, as the report's "in thread" shows it.
uint32_t CurrentThreadNumber();

} // namespace platform
