// Every cell picture keeps inside its cell: in each cel of every kind's picture, the
// pixels that show (alpha above a trace of shadow) stay off a margin along the cel's
// edges, so that two cells side by side read as two creatures with water between them.
#include "resources/ImageLib.h"
#include "support/ScopedWorkingFolder.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Each side of a cel keeps this many pixels clear: neighbours have twice that between them.
constexpr int kMargin = 4;
// Alpha at or below this is the faint rim of a soft shadow, which may reach further.
constexpr uint32_t kShowingAlpha = 40;

// The kinds that the cell files name, each once.
std::vector<std::string> CellKinds()
{
    std::set<std::string> kinds;
    for (const auto& entry : fs::directory_iterator(fs::path(DUDI_DATA_ROOT) / "data/cells"))
    {
        TiXmlDocument document(entry.path().string());
        if (!document.LoadFile() || document.RootElement() == nullptr)
            continue;
        if (const char* name = document.RootElement()->Attribute("name"))
            kinds.insert(name);
    }
    return {kinds.begin(), kinds.end()};
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

struct Declared
{
    std::string path;
    int rows = 1;
    int cols = 1;
};

// The image's path and cels as the game manifest declares them; an empty path when it
// does not.
Declared DeclaredImage(const std::string& id)
{
    TiXmlDocument manifest("data/resourcemanifest/game.xml");
    if (!manifest.LoadFile() || manifest.RootElement() == nullptr)
        return {};
    for (TiXmlElement* group = manifest.RootElement()->FirstChildElement("Resources"); group;
         group = group->NextSiblingElement("Resources"))
        for (TiXmlElement* image = group->FirstChildElement("Image"); image;
             image = image->NextSiblingElement("Image"))
        {
            if (image->Attribute("id") == nullptr || id != image->Attribute("id"))
                continue;
            Declared declared;
            declared.path = image->Attribute("path") ? image->Attribute("path") : "";
            image->QueryIntAttribute("rows", &declared.rows);
            image->QueryIntAttribute("cols", &declared.cols);
            return declared;
        }
    return {};
}

class CellArt : public testing::TestWithParam<std::string>
{
protected:
    testing_support::ScopedWorkingFolder mWorking{DUDI_DATA_ROOT};
};

TEST_P(CellArt, EveryCelKeepsItsCreatureInsideTheCell)
{
    const std::string id = "IMAGE_CELL_" + Upper(GetParam());
    const Declared declared = DeclaredImage(id);
    ASSERT_FALSE(declared.path.empty()) << id << " is not in the game manifest";
    const auto picture = Dudi::ImageLib::GetImage(declared.path, false);
    ASSERT_TRUE(picture) << declared.path;
    const int celWidth = picture->GetWidth() / declared.cols;
    const int celHeight = picture->GetHeight() / declared.rows;
    for (int row = 0; row < declared.rows; ++row)
        for (int col = 0; col < declared.cols; ++col)
        {
            int left = celWidth, top = celHeight, right = -1, bottom = -1;
            for (int y = 0; y < celHeight; ++y)
                for (int x = 0; x < celWidth; ++x)
                {
                    const int px = col * celWidth + x, py = row * celHeight + y;
                    if ((picture->GetBits()[py * picture->GetWidth() + px] >> 24) <= kShowingAlpha)
                        continue;
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            std::ostringstream shown;
            shown << "cel " << col << "," << row << " of " << celWidth << "x" << celHeight
                  << " shows x " << left << ".." << right << ", y " << top << ".." << bottom;
            ASSERT_LE(left, right) << id << ": " << shown.str() << ": nothing";
            EXPECT_GE(left, kMargin) << id << ": " << shown.str();
            EXPECT_GE(top, kMargin) << id << ": " << shown.str();
            EXPECT_LT(right, celWidth - kMargin) << id << ": " << shown.str();
            EXPECT_LT(bottom, celHeight - kMargin) << id << ": " << shown.str();
        }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CellArt, testing::ValuesIn(CellKinds()),
                         [](const testing::TestParamInfo<std::string>& info)
                         { return info.param; });

} // namespace
