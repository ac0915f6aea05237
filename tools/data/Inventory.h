// What the game reads, as tables: every picture with its resource id, path, group and
// painter, every sound with its synthesiser, and the two manifests made from them. The generator's
// parts write the files these tables name.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace datagen
{

// The manifest a resource id is declared in; None for pictures the game opens by path.
enum class Group
{
    None,
    Menu,
    Game,
    Both,
};

// The contact sheet a picture is shown on.
enum class Sheet
{
    Backgrounds,
    Interface,
    Cells,
    Effects,
};

// Paints one whole picture of the given size onto a clear canvas.
using Painter = std::function<void(cairo_t*, int width, int height)>;

struct ImageSpec
{
    std::string id;   // resource id; empty when the game opens the path itself
    std::string path; // relative to the data root; ".png" is added unless present
    Group group = Group::None;
    int width = 0;
    int height = 0;
    int rows = 1;
    int cols = 1;
    std::string anim; // manifest animation type, empty for none
    int frameDelay = 0;
    Sheet sheet = Sheet::Interface;
    Painter paint;
};

// The file the picture is written to, relative to the data root.
std::string ImageFile(const ImageSpec& spec);

// Mono samples at kSoundRate, -1..1.
using Samples = std::vector<float>;
constexpr int kSoundRate = 44100;

struct SoundSpec
{
    std::string id;
    std::string path; // without extension, as the manifest names it
    Group group = Group::Game;
    std::function<Samples()> synth;
};

// The cell kinds the levels use: each has a cell file, a picture and an icon.
struct CellKind
{
    std::string name;   // kind name: the pictures "IMAGE_CELL_" + upper(name) and its "_ICON"
    bool swims = false; // a cel strip that the swimmers animate
};

const std::vector<CellKind>& CellKinds();
// The pictures; the level map follows the level positions of sourceFolder/levels.xml.
std::vector<ImageSpec> ImageInventory(const std::string& sourceFolder);
std::vector<SoundSpec> SoundInventory();

// The manifest of a group ("Menu" or "Game"), as XML text.
std::string ManifestText(Group group, const std::string& sourceFolder);

std::string Upper(std::string text);

} // namespace datagen
