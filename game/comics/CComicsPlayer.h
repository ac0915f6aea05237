// A comic strip told before or after a level: phrases typed out letter by letter at their
// own places, over pictures that stand, move, cross-fade into another picture or fly
// away as gifts with particle bursts and sounds, and at the end an optional help bubble.
// The strip is a section ("StartComics", "StartComicsLoseCompetition", "EndComics") of
// a level file. The board updates and draws it, passes clicks to EndWait and its skip
// button to Skip, and deletes it once Update reports the end.
#pragma once

#include <string>
#include <vector>

namespace Dudi
{

class ComicsHost;
class Font;
class Graphics;
class Image;

struct ComicsParticle
{
    std::string name;
    float x = 0;
    float y = 0;
    std::string sound;
};

struct ComicsObject
{
    Image* image = nullptr;
    float alpha = 255;
    float x = 0;
    float y = 0;
    float startX = 0;
    float startY = 0;
    // (-1, -1): the object stands still.
    float targetX = -1;
    float targetY = -1;
    float moveSpeed = 100;
    float speedFactor = 0;
    Image* changeImage = nullptr;
    int changeAfterPhrase = -1;
    std::vector<ComicsParticle> particles;
    bool gift = false;

    bool HasTarget() const { return targetX != -1 || targetY != -1; }
};

struct ComicsPhrase
{
    std::wstring text;
    int x = 0;
    int y = 0;
    int width = 0;
    float afterPhraseWait = -1;
    std::vector<ComicsObject> objects;
};

class CComicsPlayer
{
public:
    // Reads the section of the level file; a file that cannot be read gives no phrases.
    CComicsPlayer(ComicsHost& host, const std::string& levelFile, const std::wstring& section);

    unsigned GetPhraseCount() const { return unsigned(mPhrases.size()); }
    // One update of 10 ms; true once the strip is over.
    bool Update();
    void Draw(Graphics* g);
    // A click: the current phrase's typing or wait ends at the next update.
    void EndWait() { mTimer = 1000000; }
    void Skip() { mSkip = true; }

    unsigned GetPhraseIndex() const { return mPhraseIndex; }
    bool IsWaiting() const { return mWaiting != 0; }
    float GetCurrentWait() const { return mCurrentWait; }
    const std::vector<ComicsObject>& GetObjects() const { return mObjects; }
    const std::vector<ComicsPhrase>& GetPhrases() const { return mPhrases; }

private:
    void Load();
    // The host's picture of the path; a picture that cannot be loaded is told, naming
    // the level file.
    Image* Picture(const std::string& path);
    void UpdatePhraseObjects();
    void UpdateObjects();
    void Burst(const ComicsObject& object);
    // True when the strip ends now, false when a help bubble keeps it for one more update.
    bool EndOfPhrases();
    void DrawObject(Graphics* g, const ComicsObject& object);
    void DrawText(Graphics* g, const ComicsPhrase& phrase);
    // The width of the word after a space at the index, with the space.
    int NextWordWidth(const std::wstring& text, size_t index);

    ComicsHost& mHost;
    Font* mFont = nullptr;
    std::string mLevelFile;
    int mWaiting = 0;
    float mTimer = 0;
    unsigned mPhraseIndex = 0;
    std::vector<ComicsPhrase> mPhrases;
    std::vector<ComicsObject> mObjects;
    std::wstring mHelpText;
    int mHelpTop = -1;
    bool mCompetitionFont = false;
    bool mSkip = false;
    std::wstring mSection;
    float mCurrentWait = 5.0f;
};

} // namespace Dudi
