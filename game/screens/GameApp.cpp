// The game application: construction with its settings, start-up in order, the game's
// additions to every update, the close request, the image and particle caches, the
// win-caption letters and the teardown in order.
#include "GameApp.h"

#include "platform/system/DebugOutput.h"

#include "CCloseAppDialog.h"
#include "CCompetitionScreen.h"
#include "CCreditsScreen.h"
#include "CLoadScreen.h"
#include "CMainMenuScreen.h"
#include "CSelectLevelScreen.h"
#include "GameBoardContext.h"

#include "game/base/CXmlNode.h"
#include "game/base/UIScale.h"
#include "game/effects/CFadeOverlay.h"
#include "game/profiles/CUserManager.h"
#include "game/screens/CSoundPlayer.h"
#include "game/text/CGameTexts.h"

#include "core/PakInterface.h"
#include "graphics/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/TextureData.h"
#include "platform/system/Utf.h"
#include "platform/video/DisplayHost.h"
#include "platform/window/Window.h"
#include "raster/SWTriTable.h"
#include "resources/ImageFont.h"
#include "resources/ResourceManager.h"
#include "widgets/WidgetManager.h"

#include <cstdlib>

namespace Dudi
{

// Default combo levels for the "cool" effect; LoadWinImages overwrites each one whose attribute
// the file has.
float gCoolThreshold1 = 2.0f;
float gCoolThreshold2 = 3.5f;
float gCoolThreshold3 = 5.0f;
std::vector<WinImage> gWinImages;

namespace
{

// Read at start-up and again whenever the close dialog opens, so the arrow comes back over any
// cursor a board has set.
constexpr const char* kPointerImage = "images/cursors/pointer.png";

// The leading decimal number of the text; 0 when it starts with none.
float LeadingFloat(const char* text)
{
    // strtof stops at the first character that cannot continue a number, so "2.5x" gives 2.5; a
    // null text gives 0 without calling it.
    return text ? std::strtof(text, nullptr) : 0.0f;
}

// Images that the game draws are kept in full 32-bit colour, also as textures.
void KeepFullColour(MemoryImage* image)
{
    // Asks for A8R8G8B8 textures and no palette, so cached images are not reduced in colour when
    // drawn.
    image->mD3DFlags |= D3DIMAGEFLAG_USE_A8R8G8B8;
    image->mWantPal = false;
}

} // namespace

void PickScreenSize(int desktopWidth, int desktopHeight, int& width, int& height)
{
    // Each step tries the current size first and only then moves to the next smaller one. A 900 x
    // 700 desktop fails 1024 x 768, takes 800 x 600, and that fits. A 300 x 200 desktop ends the
    // loop at 320 x 240 without it being tested.
    width = 1024;
    height = 768;
    if (desktopWidth <= 0 || desktopHeight <= 0)
        return;
    static const int kSmaller[][2] = {{800, 600}, {640, 480}, {320, 240}};
    for (const auto& size : kSmaller)
    {
        if (desktopWidth >= width && desktopHeight >= height)
            return;
        width = size[0];
        height = size[1];
    }
}

int GetLevelBoardKind(const std::string& levelFile)
{
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(levelFile);
    if (!root)
        return BoardKind::Simple;
    // Puzzle is tested first, so a root with both children makes a puzzle.
    if (root->FindChild("PuzzleConfig"))
        return BoardKind::Puzzle;
    if (root->FindChild("PairsConfig"))
        return BoardKind::Pairs;
    return BoardKind::Simple;
}

GameApp* GetGameApp()
{
    // Valid only because the program's single DudiAppBase is a GameApp.
    return static_cast<GameApp*>(gDudiAppBase);
}

GameApp::GameApp()
{
    mStartLoaderOnRun = false;
    mProductName = "Azure_shoal_bazaar";
    mCompanyName = "Quillbrook";
    mProductVersion = "1.0";
    mIconFile = "images/icon.png";
    mTitle.clear();
    mRegistryKey = "Quillbrook\\Coralia";
    // Provisional: Initialize replaces both with the size picked for the real desktop.
    mWidth = int(gUIScale * 1024);
    mHeight = int(gUIScale * 768);
    mFullScreenBitDepth = 32;
    mOverlayMode = 1;
    // The volumes stay at the framework's own until the settings or the profiles give
    // theirs: a first start must not be silent.
    mAutoEnable3D = true;
    mTest3D = true;
    mWindowed = false;
    mTexts = std::make_unique<CGameTexts>();
    mBoardContext = std::make_unique<GameBoardContext>(*this);
    SWTri_InitTable();
}

GameApp::~GameApp()
{
    // The particle definitions are emptied by assigning a fresh cache, before any resource manager
    // or screen goes.
    mParticleDefs = ParticleDefCache();
    // The kept menu manager is deleted here only when it is a different object from the current
    // one; when both point to the same manager only this pointer is cleared.
    if (mMenuResourceManager != mResourceManager)
        delete mMenuResourceManager;
    mMenuResourceManager = nullptr;
    // Screens and the board leave the manager before they go.
    auto drop = [this](auto*& screen)
    {
        if (!screen)
            return;
        mWidgetManager->RemoveWidget(screen);
        delete screen;
        screen = nullptr;
    };
    drop(mBoard);
    drop(mMainMenu);
    drop(mLoadScreen);
    drop(mCompetition);
    drop(mSelectLevel);
    drop(mCredits);
    mBoardContext.reset();
    mImageCache.clear();
    mAdoptedImages.clear();
    mOxygenImage.reset();
    mTexts.reset();
    CFadeOverlay::DestroyInstance();
    mUserManager.reset();
    delete gPakInterface;
    gPakInterface = nullptr;
    CSoundPlayer::DestroyInstance();
}

void GameApp::Initialize()
{
    const platform::DesktopInfo desktop = GetDisplayHost().Desktop();
    PickScreenSize(desktop.width, desktop.height, mWidth, mHeight);
    // Every later layout scales by this: an 800-wide screen gives 0.78125.
    gUIScale = float(mWidth) / 1024.0f;
    mUserManager = std::make_unique<CUserManager>(this);

    DudiAppBase::Initialize();
    // A shutdown during the framework's start leaves the texts, profiles and images unloaded.
    if (mShutdown)
        return;
    // The game gives the player no mute of their own, so a silence of the user's kept in
    // the settings could never be lifted: only a minimised window silences the game.
    while (mMuteCount > mAutoMuteCount)
        Unsilence(false);

    mTexts->Load();
    // Text -1 is the window title, set once the texts are loaded.
    mTitle = GetText(-1);
    if (mMainWindow)
        mMainWindow->SetTitle(platform::Utf16ToUtf8(mTitle));
    mUserManager->Load();
    PreloadParticles();
    CSoundPlayer::GetInstance()->SetApp(this);
    // Held by mOxygenImage rather than the cache, with its pixels committed at once.
    mOxygenImage.reset(LoadImageFile("images/hud/oxygen", true));
    mCustomCursors = true;
    mCursorImages[0] = GetImage(kPointerImage);
    if (!mCursorImages[0])
        platform::DebugOutput(std::string("The pointer picture ") + kPointerImage +
                              " cannot be loaded: the system's arrow is shown\n");
    SetMusicLevel(mMusicVolume);
    SetEffectsLevel(mSfxVolume);
    // Run after the cursor so that the letters' images join the same cache; the three cool images
    // that follow are read now so the effect does not wait on a file read.
    LoadWinImages();
    GetImage("images/particles/cool_1");
    GetImage("images/particles/cool_2");
    GetImage("images/particles/cool_3");
    // Sets the main-menu state; the first switch to "Menu" loads that group behind the loading
    // screen.
    GoMainMenu();
}

void GameApp::LoadWinImages()
{
    const std::unique_ptr<CXmlNode> root = LoadXmlFile("data/win_images.xml");
    // Without the file the thresholds keep their values and the letter list is left as it was.
    if (!root)
        return;
    // The list is the file's: a game started again in the same process reads it afresh.
    gWinImages.clear();
    float* thresholds[] = {&gCoolThreshold1, &gCoolThreshold2, &gCoolThreshold3};
    const char* names[] = {"cool_1", "cool_2", "cool_3"};
    for (int i = 0; i < 3; ++i)
    {
        if (const CXmlAttribute* attribute = root->FindAttribute(names[i]))
            *thresholds[i] = LeadingFloat(attribute->mValue.c_str());
    }
    // Every child becomes a letter in file order, even one without a name (empty path) or width
    // (0).
    for (unsigned i = 0; i < root->GetChildCount(); ++i)
    {
        const CXmlNode* child = root->GetChild(int(i));
        WinImage letter;
        if (const CXmlAttribute* name = child->FindAttribute("name"))
        {
            letter.mName = name->mValue;
            // Reading the image here puts it in the cache, so a bad name is told once at start.
            if (!GetImage(letter.mName))
                platform::DebugOutput("data/win_images.xml names the picture " + letter.mName +
                                      ", which cannot be loaded\n");
        }
        if (const CXmlAttribute* width = child->FindAttribute("width"))
            letter.mWidth = LeadingFloat(width->mValue.c_str());
        gWinImages.push_back(letter);
    }
}

void GameApp::FrameUpdate()
{
    DudiAppBase::FrameUpdate();
    CSoundPlayer::GetInstance()->Update();
    CFadeOverlay::GetInstance()->Update();
    // CanCloseNow only raises the flag; the dialog opens here on the next update, outside the
    // close request.
    if (mCloseRequested)
    {
        mCloseRequested = false;
        OpenCloseDialog();
    }
}

void GameApp::OpenCloseDialog()
{
    Image* component = GetResImage("IMAGE_EXIT_DIALOG");
    // Whatever cursor a board had set gives way to the arrow.
    mCursorImages[0] = GetImage(kPointerImage);
    SelectCursor(0);
    auto* dialog = new CCloseAppDialog(this, component);
    const int width = int(component->GetWidth() * gUIScale);
    const int height = int(component->GetHeight() * gUIScale);
    // Centred: on a 1024 x 768 screen at scale 1, a 400 x 200 component goes to 312, 284.
    dialog->Resize(int(mWidth / 2 - width * 0.5), int(mHeight / 2 - height * 0.5), width, height);
    RegisterDialog(DialogId::CloseApp, dialog);
    mWidgetManager->SetFocus(dialog);
}

bool GameApp::CanCloseNow()
{
    // A second close request while the dialog is open is refused rather than opening another.
    if (FindDialog(DialogId::CloseApp))
        return false;
    if (!mBoard)
        return true;
    // A board that exists but is not on screen, as when it is built before the loading screen
    // finishes, lets the application close at once.
    if (mWidgetManager->HasWidget(mBoard))
    {
        mCloseRequested = true;
        return false;
    }
    return true;
}

std::wstring GameApp::GetText(int id) const
{
    return mTexts->GetText(id);
}

void GameApp::ApplyUserVolumes()
{
    if (CUser* user = mUserManager->GetActiveUser())
    {
        SetMusicLevel(user->mMusicVolume);
        SetEffectsLevel(user->mSoundVolume);
    }
}

MemoryImage* GameApp::LoadIntoCache(const std::string& path, bool commitBits)
{
    DDImage* image = LoadImageFile(path, commitBits);
    if (!image)
        return nullptr;
    KeepFullColour(image);
    // Any image already kept under the path is deleted and replaced.
    mImageCache[path].reset(image);
    return image;
}

MemoryImage* GameApp::GetImage(const std::string& path)
{
    const auto found = mImageCache.find(path);
    // Failed reads store nothing, so each later call for that path reads the file again.
    return found != mImageCache.end() ? found->second.get() : LoadIntoCache(path, false);
}

bool GameApp::PreloadImage(const std::string& path)
{
    // A cached path short-circuits, so its image is not read a second time.
    return mImageCache.count(path) || LoadIntoCache(path, true);
}

bool GameApp::AddImageToCache(MemoryImage* image, const std::string& path)
{
    // Ownership passes only when the path was free; try_emplace leaves an existing entry
    // untouched.
    return mImageCache.try_emplace(path, image).second;
}

void GameApp::AdoptImage(MemoryImage* image)
{
    mAdoptedImages.emplace_back(image);
}

void GameApp::PrewarmImages(Graphics* g)
{
    const int count = mResourceManager->GetNumImages(mCurrentGroup);
    for (int i = 0; i < count; ++i)
        g->DrawImage(mResourceManager->GetImageByIndex(i).GetImage(), mWidth, mHeight);
    for (const auto& entry : mImageCache)
        g->DrawImage(entry.second.get(), mWidth, mHeight);
}

void GameApp::ReportUndeclared(const char* kind, const std::string& id) const
{
    const std::string manifest = ManifestOf(mCurrentGroup);
    // The key is manifest, space, id; insert reports true only the first time, so each pair is
    // told once.
    if (mReportedUndeclared.insert(manifest + " " + id).second)
        platform::DebugOutput(manifest + " declares no " + kind + " " + id +
                              ": nothing is drawn for it\n");
}

Image* GameApp::GetResImage(const std::string& id) const
{
    Image* image = mResourceManager->GetImage(id).GetImage();
    // An id that the manifest declares but that has not loaded returns null without a message.
    if (!image && !mResourceManager->DeclaresImage(id))
        ReportUndeclared("image", id);
    return image;
}

Font* GameApp::GetScaledFont(const std::string& id) const
{
    Font* font = mResourceManager->GetFont(id);
    if (!font && !mResourceManager->DeclaresFont(id))
        ReportUndeclared("font", id);
    // Only image fonts take the scale; other fonts and null pass through unchanged.
    if (auto* imageFont = dynamic_cast<ImageFont*>(font))
        imageFont->SetScale(gUIScale);
    return font;
}

const ParticleDef& GameApp::GetParticleDef(const std::string& path)
{
    return mParticleDefs.GetParticleDef(path);
}

void GameApp::PreloadParticles()
{
    mParticleDefs.PreloadParticles();
}

} // namespace Dudi
