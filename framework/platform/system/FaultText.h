// Text and lookups for the fault handler, which may not take memory from the heap or
// call anything that is not safe inside a signal handler: a text written into a fixed
// buffer, and the process's memory map read straight from /proc/self/maps.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform
{

// Appends to a fixed buffer, always zero-terminated; what does not fit is dropped.
class FaultText
{
public:
    FaultText(char* buffer, size_t size);
    void Put(const char* text);
    void Put(const char* text, size_t length);
    // Upper-case hexadecimal, at least digits digits.
    void Hex(uint64_t value, int digits);
    void Dec(long long value);
    // The report's line break, CR LF.
    void Line();
    size_t Length() const { return mLength; }

private:
    char* mBuffer;
    size_t mSize;
    size_t mLength = 0;
};

// Where a code address lies: the file of the module that maps it, the number of the
// module's mapped segment that holds it (from 1) and its offset from the module's load
// base. An address in no file mapping leaves the path empty and the numbers 0.
struct ModuleSpot
{
    char path[256] = {};
    int segment = 0;
    uintptr_t offset = 0;
};

bool FindModule(uintptr_t address, ModuleSpot& spot);
// The end of the mapping that holds the address (a thread's stack, for one).
bool FindMappingEnd(uintptr_t address, uintptr_t& end);

// Finds the module as FindModule does, in the text of a memory map.
bool FindModuleInMap(const char* map, uintptr_t address, ModuleSpot& spot);

// The part after the last '/' or '\', or the whole path when there is none.
const char* FileNamePart(const char* path);

// Writes every byte unless the file fails.
void WriteAll(int file, const char* data, size_t length);

} // namespace platform
