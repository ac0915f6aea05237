// Any bytes as "data/credits.txt", in whichever encoding its first bytes name, read
// from the file unit by unit as the credits roll reads it.
#include "InputFile.h"

#include "game/text/WideTextFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzing::InputFile input("fuzz-credits-", ".txt", data, size);
    Dudi::WideTextFile file;
    if (!file.Open(input.Path(), Dudi::WideTextFile::Form::UnicodeText))
        return 0;
    // Every unit takes at least one byte of the file.
    size_t units = 0;
    for (int unit = file.Next(); unit >= 0; unit = file.Next())
        if (++units > size)
            std::abort();
    return 0;
}
