// Every text the game shows (labels, dialog texts, help bubbles, tips, the window title)
// by its integer id, read once at start-up from "data/gametexts.txt".
#pragma once

#include <map>
#include <set>
#include <string>

namespace Dudi
{

class WideTextFile;

class CGameTexts
{
public:
    // A missing file leaves the table empty, and says so in the debug output. Each line
    // is an id (decimal, optional sign), one space and the text; a line whose id reads
    // as 0 is skipped, and a later line replaces the text of an id given before.
    void Load(const std::string& path = "data/gametexts.txt");
    void Read(WideTextFile& file);

    // The text, or an empty string when the id is absent, which the debug output tells
    // once per id.
    std::wstring GetText(int id) const;

private:
    std::string mPath;
    std::map<int, std::wstring> mTexts;
    mutable std::set<int> mReportedAbsent;
};

} // namespace Dudi
