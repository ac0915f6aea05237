// Full-screen comic pages: on black, picture panels fade in one after another with their
// captions, and after a pause the page ends or the next page of the chain follows. The
// board updates the pages, draws them instead of the level, passes clicks to Advance
// and its skip button to Finish, and deletes them once Update reports the end.
#pragma once

#include "core/Rect.h"

#include <string>
#include <vector>

namespace Dudi
{

class ComicsHost;
class Font;
class Graphics;
class Image;

struct ComicsPageText
{
    float x = 0;
    float y = 0;
    std::wstring text;
};

struct ComicsPageItem
{
    float alpha = 0;
    Image* image = nullptr;
    float x = 0;
    float y = 0;
    Rect source{0, 0, 1024, 768};
    float wait = 0;
    std::vector<ComicsPageText> texts;
};

class CComicsPages
{
public:
    // How long a panel holds once shown, and the page once all its panels are.
    static constexpr float kPageTime = 5.0f;

    CComicsPages(ComicsHost& host, const std::string& pageFile);

    // One update of 10 ms; true once the last page is over.
    bool Update();
    void Draw(Graphics* g);
    // The player's click: shows the fading panel in full, or ends a shown page.
    void Advance();
    void Finish() { mFinished = true; }

    const std::string& GetPageFile() const { return mPageFile; }
    const std::vector<ComicsPageItem>& GetItems() const { return mItems; }

private:
    // Reads the current page; a page that cannot be read has no panels.
    void Load();
    // True once the panel has faded in and held for the page time.
    static bool StepItem(ComicsPageItem& item);
    void DrawItem(Graphics* g, const ComicsPageItem& item);

    Font* mFont;
    ComicsHost& mHost;
    std::string mPageFile;
    std::vector<ComicsPageItem> mItems;
    bool mFinished = false;
    std::string mNextPage;
    float mPageTimer = 0;
};

} // namespace Dudi
