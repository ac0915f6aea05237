// Any bytes as a match level file: the board's settings and the grid's sections, read
// as a level starts.
#include "GameDataInput.h"

#include "game/rules/CCellManager.h"
#include "game/rules/LevelSettings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzing::GameDataInput input(".xml", data, size);
    Dudi::LevelSettings settings;
    Dudi::ReadLevelFile(input.Path(), settings);
    Dudi::CCellManager::LoadSettings(input.Path());
    return 0;
}
