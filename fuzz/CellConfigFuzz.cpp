// Any bytes as a cell file, read as the match board and the pairs board read their
// cell kinds.
#include "GameDataInput.h"

#include "game/rules/CCellManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzing::GameDataInput input(".xml", data, size);
    Dudi::CCellManager::LoadCellConfig(input.Path());
    return 0;
}
