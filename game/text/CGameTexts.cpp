#include "CGameTexts.h"

#include "game/base/TextPieces.h"
#include "game/text/WideTextFile.h"
#include "platform/system/DebugOutput.h"

namespace Dudi
{

void CGameTexts::Load(const std::string& path)
{
    WideTextFile file;
    if (!file.Open(path, WideTextFile::Form::UnicodeText))
    {
        platform::DebugOutput(path + " cannot be read: every game text is empty\n");
        return;
    }
    Read(file);
    if (mTexts.empty())
        platform::DebugOutput(path + " holds no text: every game text is empty\n");
}

void CGameTexts::Read(WideTextFile& file)
{
    for (std::wstring line = ReadWideLine(file); !line.empty(); line = ReadWideLine(file))
    {
        const std::wstring word = FirstWord(line);
        const int id = LeadingInt(word);
        if (id != 0)
            mTexts[id] = line.substr(std::min(word.size() + 1, line.size()));
    }
}

std::wstring CGameTexts::GetText(int id) const
{
    const auto found = mTexts.find(id);
    return found != mTexts.end() ? found->second : std::wstring();
}

} // namespace Dudi
