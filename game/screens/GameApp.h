// The game's application object: the one DudiAppBase of the program. It names the
// product, fixes the logical screen (1024 x 768, scaled down on small desktops), owns the
// text table, the profiles, the screens and the caches of images and particle
// definitions, adds the game's own work to every update and decides which screen is
// shown, loading the "Menu" and "Game" resource groups behind the loading screen.
#pragma once

#include "game/particles/ParticleDefCache.h"
#include "game/screens/GameFlow.h"

#include "app/DudiAppBase.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Dudi
{

class CGameTexts;
class CCompetitionScreen;
class CCreditsScreen;
class GameBoardContext;
class CLoadScreen;
class CMainMenuScreen;
class CSelectLevelScreen;
class CUserManager;
class DDImage;
class Font;
class Image;
class Graphics;
class MemoryImage;
class ResourceManager;
class Widget;

// A letter of the level-win caption: its image path and its width in logical pixels.
struct WinImage
{
    std::string mName;
    float mWidth = 0;
};

// The combo levels of the match board's "cool" effect and the caption's letters, from
// "data/win_images.xml".
extern float gCoolThreshold1;
extern float gCoolThreshold2;
extern float gCoolThreshold3;
extern std::vector<WinImage> gWinImages;

// The board kind that the level file asks for: a "PuzzleConfig" child of the root makes
// a puzzle, else a "PairsConfig" child a pairs board; anything else, an unreadable file
// too, the match board.
int GetLevelBoardKind(const std::string& levelFile);

// The level file numbered one below the number after the file name's last "_" (0 when
// it has none), whether or not that file exists.
std::string PreviousLevelFile(const std::string& levelFile);

// The logical screen for a desktop of that size: 1024 x 768, or the first of 800 x 600,
// 640 x 480 and 320 x 240 that fits (320 x 240 at the least). A desktop of unknown size
// (0) keeps 1024 x 768.
void PickScreenSize(int desktopWidth, int desktopHeight, int& width, int& height);

class GameApp : public DudiAppBase
{
public:
    GameApp();
    ~GameApp() override;

    void Initialize() override;
    void FrameUpdate() override;
    bool CanCloseNow() override;
    using DudiAppBase::ChangeScreenMode;
    // The options dialog, when open, shows the new mode (GameAppScreenMode.cpp).
    void ChangeScreenMode(bool windowed, bool is3D, bool force) override;

    std::wstring GetText(int id) const;
    CUserManager* GetUserManager() const { return mUserManager.get(); }
    // The board being played or last built; null when there is none.
    Widget* GetBoard() const { return mBoard; }
    // The active profile's volumes, when there is an active profile.
    void ApplyUserVolumes();

    // Images by path, each file read once and kept for the life of the application.
    // Null when the file does not read; a later call tries again.
    MemoryImage* GetImage(const std::string& path);
    // Reads the image with its pixels committed at once; false when it does not read.
    bool PreloadImage(const std::string& path);
    // Takes an image made elsewhere under the path; a path already cached keeps its image
    // and the caller keeps the one offered (false).
    bool AddImageToCache(MemoryImage* image, const std::string& path);
    // The image is deleted with the application.
    void AdoptImage(MemoryImage* image);
    // Draws every image of the current group and of the cache once, just off screen, so
    // that each has its drawing data before it is first seen.
    void PrewarmImages(Graphics* g);
    // The current resource manager's image of the id; null when it has none loaded. An id
    // that the group's manifest does not declare is told in the debug output, once.
    Image* GetResImage(const std::string& id) const;
    // The current resource manager's font of the id, set to draw at gUIScale; null when
    // it has none loaded, with an undeclared id told as for images.
    Font* GetScaledFont(const std::string& id) const;
    const ParticleDef& GetParticleDef(const std::string& path);
    void PreloadParticles();
    ParticleDefCache& GetParticleDefCache() { return mParticleDefs; }

    // Levels (GameAppLevel.cpp). A level picked on the level map, or the tutorial level
    // (fromLevelMap false), loads the "Game" group behind the loading screen and then
    // shows its board.
    void StartLevel(const std::string& levelFile, bool fromLevelMap);
    // Goes on to a level that a board names, or back to the level that included it.
    void StartLevelWithParent(const std::string& levelFile, bool fromLevelMap,
                              const std::string& parent);
    // Kept for the next board built.
    void SetCarriedResult(float playTime, float score, const std::wstring& rank);
    // The board of the level file: a match, pairs or puzzle board.
    void CreateBoard();
    void ShowBoard(const std::string& levelFile, bool fromLevelMap);
    // Takes the board off the screen and deletes it after the update.
    void RemoveBoard(Widget* board);
    // The level file numbered one below the current one; empty when there is none.
    std::string GetPreviousLevelPath();
    const std::string& GetLevelFile() const { return mLevelFile; }
    GameBoardContext& GetBoardContext() { return *mBoardContext; }

    // Requests of the screens (GameAppFlow.cpp).
    void GoMainMenu();
    void GoSelectLevel();
    void GoCompetition();
    void PlayMusic(int track);
    static std::string GetMusicFile(int track);
    void ShowCreateUserDialog();
    void ShowDeleteUserDialog(const std::wstring& name);

    // Switches the resource group: the "Menu" manager is kept while another group is
    // loaded and given back when the menus are asked for again; a group not loaded yet
    // loads on the loader thread behind the loading screen, else the screen of the flow
    // state is shown at once.
    void ChangeResourceGroup(const std::string& group);
    // Shows what the flow state asks for and lets the loading screen go.
    void ShowScreenForState();
    void ShowMainMenu();
    void ShowSelectLevel();
    void ShowCompetition();
    // The credits over the menu's sea, after which the level map follows
    // (CCreditsScreen.cpp). The screen that asks has taken itself away first.
    void ShowCredits();
    // The credits screen has gone.
    void CreditsLeft(CCreditsScreen* credits);

    void LoadingThreadProc() override;
    void LoadingThreadCompleted() override;

    GameFlowState GetFlowState() const { return mFlowState; }
    const std::string& GetResourceGroup() const { return mCurrentGroup; }
    int GetMusicTrack() const { return mCurrentTrack; }
    CMainMenuScreen* GetMainMenu() const { return mMainMenu; }
    CLoadScreen* GetLoadScreen() const { return mLoadScreen; }
    CSelectLevelScreen* GetSelectLevelScreen() const { return mSelectLevel; }
    CCompetitionScreen* GetCompetitionScreen() const { return mCompetition; }
    CCreditsScreen* GetCreditsScreen() const { return mCredits; }
    ResourceManager* GetKeptMenuResources() const { return mMenuResourceManager; }
    DDImage* GetOxygenImage() const { return mOxygenImage.get(); }

protected:
    // The path of the manifest of a resource group.
    static std::string ManifestOf(const std::string& group);
    void ReportUndeclared(const char* kind, const std::string& id) const;
    // Reads the image into the cache; null when it does not read.
    MemoryImage* LoadIntoCache(const std::string& path, bool commitBits);
    // Reads "data/win_images.xml" into the thresholds and the caption's letters.
    void LoadWinImages();
    // Adds the screen over the whole window and gives it the focus.
    void PutOnScreen(Widget* screen);
    // The close dialog, at the update after a close request during a level.
    void OpenCloseDialog();

    std::unique_ptr<DDImage> mOxygenImage;
    GameFlowState mFlowState = GameFlowState::None;
    Widget* mBoard = nullptr;
    CMainMenuScreen* mMainMenu = nullptr;
    CSelectLevelScreen* mSelectLevel = nullptr;
    CCompetitionScreen* mCompetition = nullptr;
    CCreditsScreen* mCredits = nullptr;
    CLoadScreen* mLoadScreen = nullptr;
    std::unique_ptr<CGameTexts> mTexts;
    std::string mCurrentGroup;
    std::unique_ptr<CUserManager> mUserManager;
    int mCurrentTrack = MusicTrack::None;
    std::map<std::string, std::unique_ptr<MemoryImage>> mImageCache;
    std::vector<std::unique_ptr<MemoryImage>> mAdoptedImages;
    // Owned; the application's own manager while the menus are on show.
    ResourceManager* mMenuResourceManager = nullptr;
    ParticleDefCache mParticleDefs;
    bool mCloseRequested = false;
    std::unique_ptr<GameBoardContext> mBoardContext;
    std::string mLevelFile;
    std::string mParentLevel;
    bool mFromLevelMap = false;
    float mCarriedTime = 0;
    float mCarriedScore = 0;
    std::wstring mCarriedRank;
    // The first showing of the main menu says in the debug output how long the start took.
    bool mMainMenuReached = false;
    // Manifest and id of each undeclared resource asked for and told.
    mutable std::set<std::string> mReportedUndeclared;
};

// The application as the game's code sees it.
GameApp* GetGameApp();

} // namespace Dudi
