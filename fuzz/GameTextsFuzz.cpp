// Any bytes as "data/gametexts.txt", in whichever encoding its first bytes name, read
// into the text table and looked up.
#include "game/text/CGameTexts.h"
#include "game/text/WideTextFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Dudi::WideTextFile file;
    file.SetBytes(std::string(reinterpret_cast<const char*>(data), size),
                  Dudi::WideTextFile::Form::UnicodeText);
    Dudi::CGameTexts texts;
    texts.Read(file);
    for (const int id : {-1, 1, 1097})
        texts.GetText(id);
    return 0;
}
