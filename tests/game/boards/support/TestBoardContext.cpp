/*
 * Gives a board under test the services it asks for without a real game around it. Construction
 * reads the win-letter list and the game's resource manifest. Manifest images and fonts are then
 * loaded only on first request, cached, and owned by the context. Dialogs, help bubbles, level
 * starts and the like are not shown: they are written into the public events, openDialogs and
 * bubbles members for tests to inspect. Cursor requests go to the application, with slot 0 for the
 * arrow and slot 4 for a tool.
 */
#include "TestBoardContext.h"

#include "app/DudiAppBase.h"
#include "graphics/AnimInfo.h"
#include "graphics/DDImage.h"
#include "resources/ImageFont.h"

#include <tinyxml.h>

namespace board_testing
{

// users is declared before mApp, so it is built while mApp is not yet bound; it takes the
// constructor's app argument for that reason.
TestBoardContext::TestBoardContext(Dudi::DudiAppBase& app) : users(&app), mApp(app)
{
    // Texts load before either XML file is read, so GetText works even when the constructor
    // returns early below.
    mTexts.Load();
    TiXmlDocument win;
    // If the win-images file is missing, winLetters stays empty and construction goes on to the
    // manifest.
    if (win.LoadFile("data/win_images.xml"))
    {
        for (const TiXmlElement* letter = win.RootElement()->FirstChildElement("Letter");
             letter != nullptr; letter = letter->NextSiblingElement("Letter"))
        {
            Dudi::WinLetter entry;
            entry.image = letter->Attribute("name");
            // TinyXML leaves width untouched when the attribute is absent or not a number, so the
            // entry keeps the width WinLetter starts with.
            letter->QueryFloatAttribute("width", &entry.width);
            winLetters.push_back(entry);
        }
    }
    TiXmlDocument manifest;
    // Without the manifest, both manifest maps stay empty and resource lookups find nothing to
    // load.
    if (!manifest.LoadFile("data/resourcemanifest/game.xml"))
        return;
    const TiXmlElement* resources = manifest.RootElement()->FirstChildElement("Resources");
    // The element name picks the map: Font and Image entries are kept, and other element kinds are
    // ignored.
    for (const TiXmlElement* element = resources->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement())
    {
        const char* id = element->Attribute("id");
        const char* path = element->Attribute("path");
        if (id == nullptr || path == nullptr)
            continue;
        if (std::string(element->Value()) == "Font")
        {
            // A repeated id overwrites the earlier path, so the last entry in the file wins.
            mManifestFonts[id] = path;
        }
        else if (std::string(element->Value()) == "Image")
        {
            ImageEntry entry;
            entry.path = path;
            // Missing rows, cols or framedelay keep the ImageEntry defaults of 1, 1 and 0.
            element->QueryIntAttribute("rows", &entry.rows);
            element->QueryIntAttribute("cols", &entry.cols);
            element->QueryIntAttribute("framedelay", &entry.frameDelay);
            mManifestImages[id] = entry;
        }
    }
}

TestBoardContext::~TestBoardContext() = default;

// The bubble is owned by bubbles. Moving the unique_ptr into the vector does not move the object,
// so the returned pointer stays valid for the context's lifetime.
Dudi::HelpBubble* TestBoardContext::ShowHelpDialog(Dudi::Image* image, const std::wstring& text)
{
    events.push_back("help");
    auto bubble = std::make_unique<RecordingBubble>();
    bubble->image = image;
    bubble->text = text;
    bubbles.push_back(std::move(bubble));
    return bubbles.back().get();
}

Dudi::Image* TestBoardContext::GetResourceImage(const std::string& id)
{
    // Resource images share mImages with GetImage, but under a "resource:" prefix; for example, id
    // "X" is stored as "resource:X", so an id cannot collide with a file path.
    const auto loaded = mImages.find("resource:" + id);
    if (loaded != mImages.end())
        return loaded->second.get();
    const auto entry = mManifestImages.find(id);
    if (entry == mManifestImages.end())
        return nullptr;
    std::unique_ptr<Dudi::Image> image(mApp.LoadImageFile(entry->second.path, true));
    if (image)
    {
        image->mNumRows = entry->second.rows;
        image->mNumCols = entry->second.cols;
        // An image gets animation info only for a positive frame delay; 0 leaves it a still
        // picture.
        if (entry->second.frameDelay > 0)
        {
            image->mAnimInfo = std::make_unique<Dudi::AnimInfo>();
            image->mAnimInfo->mFrameDelay = entry->second.frameDelay;
        }
    }
    Dudi::Image* result = image.get();
    // The result is stored even when loading failed, so later calls for the id find the cached
    // null and return it without trying again.
    mImages["resource:" + id] = std::move(image);
    return result;
}

Dudi::Font* TestBoardContext::GetResourceFont(const std::string& id)
{
    const auto loaded = mFonts.find(id);
    if (loaded != mFonts.end())
        return loaded->second.get();
    const auto entry = mManifestFonts.find(id);
    if (entry == mManifestFonts.end())
        return nullptr;
    // The font is built from the manifest path and cached under its bare id, since mFonts holds
    // nothing else.
    auto font = std::make_unique<Dudi::ImageFont>(&mApp, entry->second);
    Dudi::ImageFont* result = font.get();
    mFonts[id] = std::move(font);
    return result;
}

Dudi::Image* TestBoardContext::GetImage(const std::string& path)
{
    const auto loaded = mImages.find(path);
    if (loaded != mImages.end())
        return loaded->second.get();
    // Unlike resource images, a failed load is not cached here, so each later call with the path
    // tries again.
    std::unique_ptr<Dudi::Image> image(mApp.LoadImageFile(path, true));
    Dudi::Image* result = image.get();
    if (image)
        mImages[path] = std::move(image);
    return result;
}

void TestBoardContext::StoreImage(const std::string& name, Dudi::Image* image)
{
    // The context takes ownership; reset deletes any image already stored under the name, and
    // pointers handed out for that earlier image are no longer valid.
    mImages[name].reset(image);
}

const Dudi::ParticleDef& TestBoardContext::GetParticleDef(const std::string& path)
{
    return mParticles.GetParticleDef(path);
}

void TestBoardContext::ShowArrowCursor()
{
    // If the pointer picture is not found, SetArrowCursorImage ignores the null, and slot 0 keeps
    // its old bitmap but is still selected.
    SetArrowCursorImage(GetImage("images/cursors/pointer.png"));
    SelectArrowCursor();
}

void TestBoardContext::SelectArrowCursor()
{
    mApp.SelectCursor(0);
}

void TestBoardContext::SetArrowCursorImage(Dudi::Image* image)
{
    if (image != nullptr)
        mApp.SetCursorBitmap(0, image);
}

void TestBoardContext::ShowToolCursor(Dudi::Image* image)
{
    if (image == nullptr)
        return;
    // A null image returns before this point, so the current cursor stays unchanged.
    mApp.SetCursorBitmap(4, image);
    mApp.SelectCursor(4);
}

void TestBoardContext::ShowExitDialog(bool competition)
{
    events.push_back(competition ? "exit dialog (competition)" : "exit dialog");
    // IsDialogOpen tests whether the key is present, not its value.
    openDialogs[Dudi::DIALOG_EXIT_LEVEL] = true;
}

void TestBoardContext::ShowLoseDialog(int messageTextId)
{
    events.push_back("lose dialog");
    loseMessage = messageTextId;
    openDialogs[Dudi::DIALOG_LOSE] = true;
}

// Play time and score are dropped; only the rank is kept, in medal.
void TestBoardContext::ShowStatsDialog(float, int, const std::wstring& rank)
{
    events.push_back("statistics");
    medal = rank;
    openDialogs[Dudi::DIALOG_STATS] = true;
}

void TestBoardContext::StartLevelWithParent(const std::string& level, const std::string& parent)
{
    // Both names go into a single event string, such as "start a after b".
    events.push_back("start " + level + " after " + parent);
}

} // namespace board_testing
