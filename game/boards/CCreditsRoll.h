// The final credits: the lines of "data/credits.txt" scroll up the screen, centred, one
// line a second, over the main menu's background pictures and fifteen swimmers. The
// scroll stops once the last line has come up to 675 and the roll ends five seconds
// later. Its owner updates and draws it and deletes it once Update reports the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class BoardContext;
class CSwimmer;
class Font;
class Graphics;
class Image;

class CCreditsRoll
{
public:
    // Where the first line starts, in lines of 25 layout pixels: just below the screen.
    static constexpr float kStartPosition = 31;

    explicit CCreditsRoll(BoardContext& context);
    ~CCreditsRoll();
    CCreditsRoll(const CCreditsRoll&) = delete;
    CCreditsRoll& operator=(const CCreditsRoll&) = delete;

    // One update; true once the roll is over.
    bool Update();
    void Draw(Graphics* g);

    const std::vector<std::wstring>& GetLines() const { return mLines; }
    float GetScrollPosition() const { return mScrollPosition; }
    // Where the first line is drawn, in lines: the scroll position until the last line
    // has come up to its place.
    float GetShownPosition() const;
    size_t GetSwimmerCount() const { return mSwimmers.size(); }
    size_t GetBackgroundCount() const { return mBackground.size(); }

private:
    struct Picture
    {
        Image* image = nullptr;
        bool afterFish = false;
        float x = 0;
        float y = 0;
    };

    void LoadLines();
    void LoadBackground();
    void DrawBackground(Graphics* g, bool afterFish);

    BoardContext& mContext;
    std::vector<std::wstring> mLines;
    Font* mFont = nullptr;
    float mScrollPosition = kStartPosition;
    std::vector<std::unique_ptr<CSwimmer>> mSwimmers;
    std::vector<Picture> mBackground;
};

} // namespace Dudi
