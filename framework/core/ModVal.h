// Constants a developer can change in the running program by editing the source: a
// value written M(value) (or M1(value) ... M9(value), TunableConstants.h) carries a tag
// naming its file, its ordinal in that file and its line. Re-reading the sources (the debug key)
// stores whatever is now written in those parentheses, and the code takes that from then on.
//
// A tag in the program's data: a state byte (not 0 until the constant is first used),
// the address of its value record, "DUDIMODVAL", then the file name directly followed
// by "ordinal,line". Tags live in writable data, so registering needs no change of
// page protection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace Dudi
{
namespace ModVal
{

struct ValueRecord
{
    bool hasValue = false;
    int intValue = 0;
    double doubleValue = 0;
    std::string stringValue;
};

struct ConstantPlace
{
    char* tag;
    int line;
};

struct FileEntry
{
    bool used = false;
    std::map<int, ConstantPlace> constants;
};

using FileMap = std::map<std::string, FileEntry>;

// The record address takes eight bytes on every target, as the tag text spells them out.
constexpr size_t kTagMarkOffset = 1 + 8;
constexpr char kTagMark[] = "DUDIMODVAL";
constexpr size_t kTagMarkLength = sizeof(kTagMark) - 1;

FileMap& GetFileMap();
// Names that integer arguments may use instead of a number.
std::map<std::string, int>& GetNameMap();

const unsigned char* FindTag(const unsigned char* from, const unsigned char* end);
bool SplitTagText(std::string& text, int& ordinal, int& line);
bool ScanRegion(const unsigned char* start, size_t size);
void ScanImage();
ValueRecord* RegisterConstant(char* tag);
ValueRecord* CreateValueRecord(char* tag);

bool ParseInt(const char* text, int& value);
bool ParseDouble(const char* text, double& value);
bool ParseString(const char* text, std::string& value);

// Re-reads every source file whose constants have been used; true when one of them
// changed since the last time. Failures and the absence of changes are shown in boxes.
bool ReparseChangedFiles();

// Relative file names in tags are found under this folder: the source tree the
// program was built from, unless set otherwise.
void SetSourceRoot(const std::string& folder);
std::string ResolveSourcePath(const std::string& fileKey);

ValueRecord* RecordOf(char* tag);

inline int Value(char* tag, int source)
{
    const ValueRecord* record = RecordOf(tag);
    return record->hasValue ? record->intValue : source;
}

inline double Value(char* tag, double source)
{
    const ValueRecord* record = RecordOf(tag);
    return record->hasValue ? record->doubleValue : source;
}

inline float Value(char* tag, float source)
{
    return float(Value(tag, double(source)));
}

inline const char* Value(char* tag, const char* source)
{
    const ValueRecord* record = RecordOf(tag);
    return record->hasValue ? record->stringValue.c_str() : source;
}

} // namespace ModVal
} // namespace Dudi
