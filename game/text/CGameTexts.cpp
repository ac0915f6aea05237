/*
 * Loads the game's texts from a wide text file into a table keyed by id, and serves them by id.
 * Load reads the file through WideTextFile, Read fills the table line by line, and GetText looks
 * an id up, telling the debug output once about each id it lacks.
 */
#include "CGameTexts.h"

#include "game/base/TextPieces.h"
#include "game/text/WideTextFile.h"
#include "platform/system/DebugOutput.h"

namespace Dudi
{

void CGameTexts::Load(const std::string& path)
{
    mPath = path;
    // The table is not cleared here, so a second Load of an unreadable file keeps the texts read
    // before.
    WideTextFile file;
    if (!file.Open(path, WideTextFile::Form::UnicodeText))
    {
        platform::DebugOutput(path + " cannot be read: every game text is empty\n");
        return;
    }
    Read(file);
    if (mTexts.empty())
        platform::DebugOutput(path + " holds no text: every game text is empty\n");
    else if (file.HadOddByte())
        platform::DebugOutput(path + " ends in half a character, so it is cut short: " +
                              std::to_string(mTexts.size()) + " texts were read\n");
}

void CGameTexts::Read(WideTextFile& file)
{
    // The loop stops at the first empty line, which ReadWideLine returns only at the end of the
    // file.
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
    if (found != mTexts.end())
        return found->second;
    // A text lost to a damaged file shows as nothing, so its absence is told, once.
    if (mReportedAbsent.insert(id).second)
        platform::DebugOutput((mPath.empty() ? std::string("The text table") : mPath) +
                              " has no text " + std::to_string(id) + ": it shows empty\n");
    return std::wstring();
}

} // namespace Dudi
