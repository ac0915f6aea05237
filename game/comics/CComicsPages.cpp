// Reading a comic page, fading its panels in one by one and chaining to the next page.
#include "CComicsPages.h"

#include "ComicsHost.h"
#include "ComicsText.h"

#include "game/base/CXmlNode.h"
#include "game/base/FloatHelpers.h"
#include "game/base/TextPieces.h"
#include "game/base/UIScale.h"

#include "graphics/Color.h"
#include "graphics/Graphics.h"
#include "platform/system/DebugOutput.h"

#include <cstdlib>

namespace Dudi
{

namespace
{

// Far beyond any screen, and small enough that no sum or difference of two overflows.
constexpr long kMostCoordinate = 1000000;

// The numbers of an attribute, empty unless there are exactly as many as wanted. False,
// with the fault in fault, when one lies beyond any screen.
bool ReadNumbers(const CXmlNode& node, const char* name, size_t wanted, std::vector<int>& numbers,
                 std::string& fault)
{
    // Clearing first means a missing attribute or a wrong count returns true with nothing read, so
    // the caller keeps its defaults: pos "10 20 30" yields an empty list.
    numbers.clear();
    const CXmlAttribute* attribute = node.FindAttribute(name);
    if (!attribute)
        return true;
    const std::vector<std::string> parts = SplitBySpaces(attribute->mValue);
    if (parts.size() != wanted)
        return true;
    for (const std::string& part : parts)
    {
        // Text that is not a number reads as 0.
        const long number = std::strtol(part.c_str(), nullptr, 10);
        if (number < -kMostCoordinate || number > kMostCoordinate)
        {
            fault = std::string(name) + " \"" + attribute->mValue + "\" is out of range";
            numbers.clear();
            return false;
        }
        numbers.push_back(int(number));
    }
    return true;
}

} // namespace

CComicsPages::CComicsPages(ComicsHost& host, const std::string& pageFile)
    : mFont(ScaledFont(host, "FONT_TEXT_START_COMICS")), mHost(host), mPageFile(pageFile)
{
    Load();
}

void CComicsPages::Load()
{
    // A page that fails to load has no items, so Update goes straight to the page timer.
    std::unique_ptr<CXmlNode> root = LoadXmlFile(mPageFile);
    if (!root)
        return;
    if (const CXmlAttribute* next = root->FindAttribute("next"))
        mNextPage = next->mValue;
    for (unsigned i = 0; i < root->GetChildCount(); ++i)
    {
        const CXmlNode& panel = *root->GetChild(int(i));
        if (panel.GetName() != "image")
            continue;
        ComicsPageItem item;
        std::vector<int> rect;
        std::vector<int> pos;
        std::string fault;
        // A coordinate out of range drops the whole panel, captions included; one in a caption
        // drops only that caption.
        if (!ReadNumbers(panel, "image_rect", 4, rect, fault) ||
            !ReadNumbers(panel, "pos", 2, pos, fault))
        {
            platform::DebugOutput("Comic page " + mPageFile + ": " + fault +
                                  "; the picture is left out\n");
            continue;
        }
        if (const CXmlAttribute* image = panel.FindAttribute("image"))
        {
            item.image = mHost.GetImage(image->mValue);
            if (!item.image)
                platform::DebugOutput("Comic page " + mPageFile + ": the picture " + image->mValue +
                                      " cannot be loaded; nothing is drawn for it\n");
        }
        if (!rect.empty())
            item.source = Rect(rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]);
        if (!pos.empty())
        {
            item.x = float(pos[0]);
            item.y = float(pos[1]);
        }
        for (unsigned j = 0; j < panel.GetChildCount(); ++j)
        {
            const CXmlNode& caption = *panel.GetChild(int(j));
            if (caption.GetName() != "text")
                continue;
            ComicsPageText text;
            std::vector<int> at;
            if (!ReadNumbers(caption, "pos", 2, at, fault))
            {
                platform::DebugOutput("Comic page " + mPageFile + ": " + fault +
                                      "; the text is left out\n");
                continue;
            }
            if (const CXmlAttribute* id = caption.FindAttribute("text"))
                text.text = mHost.GetText(int(std::strtol(id->mValue.c_str(), nullptr, 10)));
            if (!at.empty())
            {
                text.x = float(at[0]);
                text.y = float(at[1]);
            }
            item.texts.push_back(std::move(text));
        }
        mItems.push_back(std::move(item));
    }
}

bool CComicsPages::StepItem(ComicsPageItem& item)
{
    // A panel first fades in by 1 each update up to 255, then waits, and is done once its wait
    // passes kPageTime.
    if (item.alpha != 255)
    {
        item.alpha = Clamp(item.alpha + 1, 0, 255);
        return false;
    }
    item.wait += 0.01f;
    return item.wait > kPageTime;
}

bool CComicsPages::Update()
{
    // An inactive host freezes the page without finishing it.
    if (!mHost.IsActive())
        return false;
    if (mFinished)
        return true;
    // Stopping at the first unfinished panel reveals the panels one after another, each waiting
    // out kPageTime before the next starts fading.
    for (ComicsPageItem& item : mItems)
    {
        if (!StepItem(item))
            return false;
    }
    mPageTimer += 0.01f;
    // On the last page, true is returned once the page timer reaches kPageTime after every panel
    // is done.
    if (mNextPage.empty())
        return mPageTimer >= kPageTime;
    if (mPageTimer < kPageTime)
        return false;
    mPageTimer = 0;
    mPageFile = mNextPage;
    // Clearing the next name before loading lets a page without its own next attribute end the
    // chain.
    mNextPage.clear();
    mItems.clear();
    Load();
    return false;
}

void CComicsPages::Advance()
{
    // Completes only the first panel still waiting; its wait then exceeds kPageTime after one more
    // update. When none is left, the page timer is filled so that the next Update moves on.
    for (ComicsPageItem& item : mItems)
    {
        if (item.wait < kPageTime)
        {
            item.wait = kPageTime;
            item.alpha = 255;
            return;
        }
    }
    mPageTimer = kPageTime;
}

void CComicsPages::Draw(Graphics* g)
{
    // The whole 1024 by 768 layout is cleared to black, unscaled, before the panels are drawn.
    g->SetColor(Color(0, 0, 0, 255));
    g->FillRect(0, 0, 1024, 768);
    for (const ComicsPageItem& item : mItems)
        DrawItem(g, item);
}

void CComicsPages::DrawItem(Graphics* g, const ComicsPageItem& item)
{
    const float s = gUIScale;
    const int alpha = int(item.alpha);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    if (item.image)
        g->DrawImagePartStretched(item.image,
                                  Rect(int(item.x * s), int(item.y * s),
                                       int(float(item.source.mWidth) * s),
                                       int(float(item.source.mHeight) * s)),
                                  item.source);
    if (mFont)
    {
        g->SetFont(mFont);
        // Captions are drawn in black with the panel's alpha, so they fade in with it.
        g->SetColor(Color(0, 0, 0, alpha));
        for (const ComicsPageText& text : item.texts)
            g->DrawString(text.text, int(text.x * s), int(text.y * s));
    }
    g->SetColorizeImages(false);
}

} // namespace Dudi
