// Reading the credits and the menu's sea, scrolling and drawing the roll.
#include "game/boards/CCreditsRoll.h"

#include "game/base/CXmlNode.h"
#include "game/base/TextPieces.h"
#include "game/base/UIScale.h"
#include "game/boards/BoardContext.h"
#include "game/boards/DrawHelpers.h"
#include "game/effects/CSwimmer.h"
#include "game/effects/PixelHelpers.h"
#include "game/text/WideTextFile.h"

#include "core/MersenneTwister.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

#include <algorithm>
#include <cstdlib>

namespace Dudi
{

namespace
{

// Fifteen swimmers are made in the constructor, each with a picture chosen at random.
constexpr int kSwimmerCount = 15;
// Layout pixels from one line to the next.
constexpr float kLineHeight = 25;
// The last line comes to rest on this line of the screen.
constexpr float kLastLine = 28;
// Seconds the roll stands still before it ends.
constexpr float kEndWait = 5;

} // namespace

// The font is looked up before anything loads; if it is null, Draw still shows the background and
// swimmers but no lines, and the roll still ends on time.
CCreditsRoll::CCreditsRoll(BoardContext& context)
    : mContext(context), mFont(context.GetResourceFont("FONT_TEXT_DIALOGS"))
{
    LoadLines();
    LoadBackground();
    for (int i = 0; i < kSwimmerCount; ++i)
    {
        // Picks under 30 give the first picture, picks under 60 the second, and every other pick
        // the third.
        const unsigned pick = Rand(100u);
        const char* id = pick < 30   ? "IMAGE_CELL_RAK"
                         : pick < 60 ? "IMAGE_CELL_YELLOW_TANG"
                                     : "IMAGE_CELL_YELLOW";
        mSwimmers.push_back(
            std::make_unique<CSwimmer>(mContext.GetApp(), mContext.GetResourceImage(id)));
    }
}

// Each swimmer is released here, before the unique pointers delete them.
CCreditsRoll::~CCreditsRoll()
{
    for (const std::unique_ptr<CSwimmer>& swimmer : mSwimmers)
        swimmer->Release();
}

void CCreditsRoll::LoadLines()
{
    // Every line feed ends a line, blank lines included, and what follows the last one
    // is a line of its own; a missing file reads as an empty one.
    WideTextFile file;
    // Lines are split on line feeds only. A file holding "a\nb\n" gives three lines: "a", "b" and
    // an empty last one. Because of that last push, mLines always holds at least one line.
    file.Open("data/credits.txt", WideTextFile::Form::UnicodeText);
    std::wstring line;
    for (int unit = file.Next(); unit >= 0; unit = file.Next())
    {
        if (unit == L'\n')
        {
            mLines.push_back(line);
            line.clear();
        }
        else
        {
            line += wchar_t(unit);
        }
    }
    mLines.push_back(line);
}

void CCreditsRoll::LoadBackground()
{
    const std::unique_ptr<CXmlNode> root = LoadXmlFile("data/mainMenu.xml");
    // Only the root's first child is read, and only when it is named BackgroundObjects.
    const CXmlNode* list = root ? root->GetChild(0) : nullptr;
    if (list == nullptr || list->GetName() != "BackgroundObjects")
        return;
    for (unsigned i = 0; i < list->GetChildCount(); ++i)
    {
        const CXmlNode& child = *list->GetChild(int(i));
        // Every child adds a picture. One with no name keeps a null image and is skipped when
        // drawn, and a pos without exactly two parts leaves it at 0,0.
        Picture picture;
        if (const CXmlAttribute* name = child.FindAttribute("name"))
        {
            picture.image = mContext.GetImage(name->mValue);
            // A full-screen background is drawn opaque, as on the menu.
            auto* memory = dynamic_cast<MemoryImage*>(picture.image);
            if (memory != nullptr && memory->GetWidth() == 1024 && memory->GetHeight() == 768)
                SetImageAlpha(memory, 255, false);
        }
        if (const CXmlAttribute* afterFish = child.FindAttribute("afterFish"))
            picture.afterFish = std::atoi(afterFish->mValue.c_str()) != 0;
        if (const CXmlAttribute* pos = child.FindAttribute("pos"))
        {
            const std::vector<std::string> xy = SplitBySpaces(pos->mValue);
            if (xy.size() == 2)
            {
                picture.x = float(std::strtod(xy[0].c_str(), nullptr));
                picture.y = float(std::strtod(xy[1].c_str(), nullptr));
            }
        }
        mBackground.push_back(picture);
    }
}

float CCreditsRoll::GetShownPosition() const
{
    // The shown position bottoms out at 28 minus the line count. Then the last line, at index n−1,
    // is drawn at (n−1 + 28 − n) × 25 = 675.
    return std::max(mScrollPosition, kLastLine - float(mLines.size()));
}

bool CCreditsRoll::Update()
{
    // The roll moves a hundredth of a line per update. With 40 lines it stops at −12 after
    // scrolling 43 lines, or 4300 updates.
    mScrollPosition -= 0.01f;
    for (const std::unique_ptr<CSwimmer>& swimmer : mSwimmers)
        swimmer->Update(1.0f, true);
    // The roll ends once the position is five lines past its stop, 500 updates later. With 40
    // lines, that is below −17.
    return mScrollPosition - (kLastLine - float(mLines.size())) < -kEndWait;
}

void CCreditsRoll::DrawBackground(Graphics* g, bool afterFish)
{
    const float s = gUIScale;
    for (const Picture& picture : mBackground)
    {
        if (picture.afterFish != afterFish || picture.image == nullptr)
            continue;
        DrawStretched(g, picture.image, int(picture.x * s), int(picture.y * s),
                      int(float(picture.image->GetWidth()) * s),
                      int(float(picture.image->GetHeight()) * s));
    }
}

void CCreditsRoll::Draw(Graphics* g)
{
    // Pictures without afterFish lie under the swimmers and the rest lie over them; the text comes
    // last, over everything.
    DrawBackground(g, false);
    for (const std::unique_ptr<CSwimmer>& swimmer : mSwimmers)
        swimmer->Draw(g);
    DrawBackground(g, true);
    if (mFont == nullptr)
        return;
    const float s = gUIScale;
    const float shown = GetShownPosition();
    g->SetFont(mFont);
    g->SetColor(Color(255, 255, 255));
    for (size_t k = 0; k < mLines.size(); ++k)
    {
        const int halfWidth = mFont->StringWidth(mLines[k]) / 2;
        g->DrawStringF(mLines[k], s * 512 - float(halfWidth), s * (float(k) + shown) * kLineHeight);
    }
}

} // namespace Dudi
