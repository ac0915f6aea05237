// The game's image fonts. Titles are bold with a thick outline, buttons bold with a
// shadow, running text plain; the text colour is the game's, the outline and the shadow
// keep the deep-water blue so that text over pictures stays readable.
#include "Inventory.h"

#include "FontGenerator.h"

#include <filesystem>

namespace datagen
{

namespace
{

// ASCII and Latin-1 for the texts and the players' names, and typographic punctuation.
const std::vector<std::pair<uint32_t, uint32_t>> kCharacters = {
    {0x20, 0x7E},     {0xA0, 0xFF},     {0x2013, 0x2014}, {0x2018, 0x2019},
    {0x201C, 0x201D}, {0x2026, 0x2026}, {0x20AC, 0x20AC}};

// #061C36 at 80 %.
constexpr uint32_t kTextShade = 0xCC061C36;

std::string WithoutExtension(const std::string& path)
{
    return path.substr(0, path.rfind('.'));
}

const std::string kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans";

} // namespace

std::vector<FontSpec> FontInventory()
{
    return {
        {"FONT_TEXT_MAIN_MENU", "fonts/main_menu.txt", Group::Both, kLiberation + "Bold.ttf", 30,
         3},
        // The delete question's two lines stand 20 pixels apart.
        {"FONT_TEXT_MAIN_MENU_SMALL", "fonts/main_menu_small.txt", Group::Both,
         kLiberation + "Bold.ttf", 18, 0, true},
        // Outlined: the credits write it in white as they roll over the light sand.
        {"FONT_TEXT_DIALOGS", "fonts/dialogs.txt", Group::Both, kLiberation + "Regular.ttf", 20,
         1},
        // A tip's baseline lies 15 pixels below the top of its box: its capitals must fit
        // between the box's rim and that line.
        {"FONT_TEXT_HINTS", "fonts/hints.txt", Group::Both, kLiberation + "Regular.ttf", 13},
        // Digits of one width, so that a running timer does not shake.
        {"FONT_TEXT_HUD", "fonts/hud.txt", Group::Game, kDejaVu + "-Bold.ttf", 14, 1},
        {"FONT_TEXT_COMICS", "fonts/comics.txt", Group::Game, kDejaVu + ".ttf", 18},
        {"FONT_TEXT_START_COMICS", "fonts/start_comics.txt", Group::Game, kDejaVu + "-Bold.ttf", 22,
         2},
        {"FONT_TEXT_STATS", "fonts/stats.txt", Group::Game, kLiberation + "Bold.ttf", 20},
        {"FONT_TEXT_STATS_HEADER", "fonts/stats_header.txt", Group::Game, kLiberation + "Bold.ttf",
         36, 0, true},
    };
}

} // namespace datagen

namespace datagen
{

std::string FontAtlasFile(const FontSpec& spec)
{
    return WithoutExtension(spec.path) + ".png";
}

bool WriteImageFont(const FontSpec& spec, const std::string& root, std::string& error)
{
    // The generator would take a missing file for a family name and let fontconfig pick
    // whatever face it likes.
    std::error_code code;
    if (!std::filesystem::is_regular_file(spec.face, code))
    {
        error = spec.id + ": the face " + spec.face + " is not installed";
        return false;
    }
    Dudi::FontGenOptions options;
    options.mFace = spec.face;
    options.mPixelSize = spec.size;
    options.mRanges = kCharacters;
    options.mOutline = spec.outline;
    options.mOutlineColor = kTextShade;
    options.mShadow = spec.shadow;
    options.mShadowColor = kTextShade;
    options.mOutput = root + "/" + WithoutExtension(spec.path);
    if (Dudi::GenerateImageFont(options, error))
        return true;
    error = spec.id + ": " + error;
    return false;
}

} // namespace datagen
