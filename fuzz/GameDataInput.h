// What the targets of the game's own data files share: the input written as a file of
// the given extension (the readers take paths), their reports of damaged files kept off
// the fuzzer's output, one small picture standing in for every image a file names (with
// a transparent corner, so that hit tests meet both kinds of pixel) and a small screen
// to draw what was read on.
#pragma once

#include "InputFile.h"

#include "graphics/MemoryImage.h"
#include "platform/system/DebugOutput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing
{

class GameDataInput
{
public:
    GameDataInput(const std::string& extension, const uint8_t* data, size_t size)
        : mFile("fuzz-game-data-", extension, data, size)
    {
        static const bool quiet = []
        {
            platform::SetDebugSink([](const std::string&) {});
            return true;
        }();
        (void)quiet;
    }

    const std::string& Path() const { return mFile.Path(); }

private:
    InputFile mFile;
};

inline Dudi::MemoryImage* StandInPicture()
{
    static Dudi::MemoryImage* const picture = []
    {
        auto* image = new Dudi::MemoryImage(nullptr);
        image->Create(8, 8);
        std::fill_n(image->GetBits(), 64, 0xFF808080u);
        std::fill_n(image->GetBits(), 4, 0u);
        return image;
    }();
    return picture;
}

inline Dudi::MemoryImage* SmallScreen()
{
    static Dudi::MemoryImage* const screen = []
    {
        auto* image = new Dudi::MemoryImage(nullptr);
        image->Create(64, 48);
        return image;
    }();
    return screen;
}

} // namespace fuzzing
