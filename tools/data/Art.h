// The painters of the game's pictures, by subject. Each draws into a box of the given
// size at the origin of the context, in the look of the game.
#pragma once

#include "Canvas.h"

#include <string>
#include <utility>
#include <vector>

namespace datagen
{

// Sea creatures and special cells. phase 0..1 is the animation cycle of a swimmer.
void PaintCreature(cairo_t* cr, const std::string& kind, double size, double phase);

// Full-screen and large pictures.
enum class Scene
{
    Menu,
    Reef,
    Kelp,
    Market,
    Loading,
    LevelMap,
    OpenSea, // water and bare sand, nothing on it
};
void PaintScene(cairo_t* cr, Scene scene, int width, int height);
// A way of sand along the path that path() lays out, width wide with a darker edge.
void StrokeSandyWay(cairo_t* cr, const std::function<void(cairo_t*)>& path, double width, Rgb sand);
// The level map: the floor of the bazaar with a sandy trail through the stops.
void PaintLevelMap(cairo_t* cr, int width, int height,
                   const std::vector<std::pair<double, double>>& stops);
// A creature with its box's top left at (x, y), turned round when flip; the farther
// (tint up to 1) the more of the blue water shows through it.
void PaintSwimmer(cairo_t* cr, const char* kind, double x, double y, double size, double tint,
                  bool flip);
// The panels of the comic pages, one per scene of the story.
enum class StoryPanel
{
    QuietShoal,
    ShellsArrive,
    TradersCome,
    HelperWanted,
    ChartOfStalls,
    ChartGuides,
};
// A panel's caption plate runs along its foot, this far inside its edges and this tall:
// the page writes the panel's caption on it.
constexpr int kStoryPlateInset = 8;
constexpr int kStoryPlateHeight = 48;
void PaintStoryPanel(cairo_t* cr, int w, int h, StoryPanel panel);
// Coral, weeds and stall fronts drawn in front of the swimmers along the bottom.
void PaintForeground(cairo_t* cr, int width, int height);

// The puzzle pictures: a scene shrunk to kPuzzleCols x kPuzzleRows cells, each piece a
// cell with round knobs and sockets on its inner edges, clear around its shape. A piece
// picture reaches kPuzzleMargin beyond its cell on every side.
constexpr int kPuzzleCols = 3;
constexpr int kPuzzleRows = 2;
constexpr int kPuzzleCellWidth = 160;
constexpr int kPuzzleCellHeight = 180;
constexpr int kPuzzleMargin = 34;
void PaintPuzzlePiece(cairo_t* cr, Scene scene, int col, int row);

// Interface parts.
enum class ButtonState
{
    Normal,
    Over,
    Clicked,
    Disabled,
};
// How much lighter than its body a button is under the mouse.
constexpr double kOverLight = 0.12;
// The same for a button with a label: the game writes a hovered label in deep blue
// (0, 50, 255), which reads at 4.5:1 only on a pale body.
constexpr double kLabelledOverLight = 0.6;
Rgb ButtonColour(Rgb base, ButtonState state, double overLight = kOverLight);
void PaintPanel(cairo_t* cr, double x, double y, double w, double h, double radius = 14,
                double opacity = 0.9);
void PaintButton(cairo_t* cr, double x, double y, double w, double h, ButtonState state,
                 Rgb base = Palette::kButtonTop, double overLight = kOverLight);
// Dialog background with an awning across its top; its panel at the opacity.
void PaintDialog(cairo_t* cr, int width, int height, bool awning, double opacity = 0.9);
// A solid dialog: a parchment sheet under the awning, on which dark text reads.
void PaintSheetDialog(cairo_t* cr, int width, int height);
// The same with the sheet ending bottomMargin pixels above the picture's bottom.
void PaintSheetDialogWithMargin(cairo_t* cr, int width, int height, int bottomMargin);
// The empty groove of a slider track of w x h at (x, y): the slider draws only the part
// of its track up to its value, so the dialog's sheet shows the whole range.
void PaintSliderGroove(cairo_t* cr, double x, double y, int w, int h);
// The light plate under each of the boards' score and oxygen labels: the plate stands
// kHudPlateMargin in from the picture's top left and leaves three times that at its
// right and bottom for its shadow.
constexpr int kHudPlateMargin = 2;
void PaintHudPlate(cairo_t* cr, int width, int height);

} // namespace datagen

namespace datagen
{

// Bold text of the interface (DejaVu Sans), centred on (x, y), in colour with an
// outline of the ink colour when outline > 0.
void PaintLabel(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb colour,
                double outline);

// Small pictures, each filling its whole canvas.
enum class Tool
{
    Shot,
    BigShot,
    LineShot,
    Bomb,
};
enum class ToolState
{
    Active,
    HalfActive,
    Over,
    Unactive,
};
void PaintToolButton(cairo_t* cr, int w, int h, Tool tool, ToolState state);
void PaintToolCursor(cairo_t* cr, int size, Tool tool);
void PaintPointer(cairo_t* cr, int size);
void PaintWaitCursorSheet(cairo_t* cr, int cel, int cols, int rows);
enum class Glyph
{
    Tick,
    Cross,
    Arrow,
    Skip,
    Eye,
};
void PaintGlyphButton(cairo_t* cr, int w, int h, Glyph glyph, ButtonState state, bool round);
void PaintCheckBox(cairo_t* cr, int size, bool on);
void PaintSliderTrack(cairo_t* cr, int w, int h);
void PaintSliderThumb(cairo_t* cr, int w, int h);
void PaintGauge(cairo_t* cr, int w, int h);
void PaintBar(cairo_t* cr, int w, int h, bool full);
void PaintMedal(cairo_t* cr, int size, bool gold);
void PaintTimePlaque(cairo_t* cr, int w, int h, bool gold);
// What a level's stop on the map shows in its middle: an open level a light arrow, a
// level won with a medal a star of its metal, a locked level a padlock.
enum class LevelMark
{
    Play,
    Star,
    Lock,
};
void PaintLevelIcon(cairo_t* cr, int size, Rgb colour, bool competition, LevelMark mark);
void PaintCompetitionBadge(cairo_t* cr, int size, const std::string& creature, int number,
                           ButtonState state);
void PaintPlate(cairo_t* cr, int size, ButtonState state, bool locked);
// A speech bubble; corner names the corner its tail points to ("" for none).
void PaintHelpBubble(cairo_t* cr, int w, int h, const std::string& corner);
void PaintTipPiece(cairo_t* cr, int w, int h, int part);
void PaintSparkle(cairo_t* cr, int size, Rgb colour, int points);
void PaintSoftDot(cairo_t* cr, int size, Rgb colour);
void PaintBubbleSprite(cairo_t* cr, int size);
void PaintBlink(cairo_t* cr, int w, int h);
void PaintChest(cairo_t* cr, int w, int h, int stage);
void PaintPearl(cairo_t* cr, int w, int h);
void PaintCellOverlay(cairo_t* cr, int size, const std::string& kind);
void PaintLetter(cairo_t* cr, int w, int h, const std::string& letter, Rgb colour);
void PaintTitle(cairo_t* cr, int w, int h, const std::string& line1, const std::string& line2);
void PaintStudioLogo(cairo_t* cr, int w, int h);
// The game's icon, size x size, for the desktop to show with its window.
void PaintAppIcon(cairo_t* cr, int size);

} // namespace datagen
