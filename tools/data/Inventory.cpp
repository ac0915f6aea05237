/*
 * Builds the table of every painted picture and the XML manifests that name them. Area functions
 * each append specs to one Builder in a fixed order, and that order is the order in which images
 * are written and listed. Each spec carries its size, sheet, group and a painter closure that runs
 * later on a canvas of that size. ManifestText rebuilds the image table on every call, so the
 * level stops file is read again for each manifest. It joins the images with the sound and font
 * tables, keeping only entries that have an id and belong to the manifest's group.
 */
#include "Inventory.h"

#include "Art.h"
#include "LevelTrail.h"

#include <algorithm>
#include <cctype>

namespace datagen
{

// The cast to unsigned char keeps toupper defined for bytes above 127.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// Adds .png unless the path already ends in it: images/cursors/pointer.png is kept, and
// images/hud/aye becomes images/hud/aye.png. Requiring more than 4 characters keeps a bare ".png"
// from counting.
std::string ImageFile(const ImageSpec& spec)
{
    const bool hasExtension =
        spec.path.size() > 4 && spec.path.compare(spec.path.size() - 4, 4, ".png") == 0;
    return hasExtension ? spec.path : spec.path + ".png";
}

// Every kind of board cell, with whether it swims; Cells turns the swimmers, the first three, into
// animated strips. The list is built once and returned by reference.
const std::vector<CellKind>& CellKinds()
{
    static const std::vector<CellKind> kinds = {
        {"rak", true},       {"yellow_tang", true}, {"yellow", true},  {"blue", false},
        {"crab", false},     {"shell", false},      {"oxygen", false}, {"coin", false},
        {"stone", false},    {"anchor", false},     {"puffer", false}, {"starfish", false},
        {"seahorse", false},
    };
    return kinds;
}

namespace
{

// kCell is the side of one board cell in pixels; kSwimCels is the number of cels in a swimmer's
// strip.
constexpr int kCell = 60;
constexpr int kSwimCels = 8;

// Collects specs in call order. Add returns a reference to the new last element so a caller can
// fill in more fields. That reference stays valid only until the next Add, because push_back may
// move the vector's contents.
class Builder
{
public:
    ImageSpec& Add(std::string id, std::string path, Group group, int w, int h, Sheet sheet,
                   Painter paint)
    {
        ImageSpec spec;
        spec.id = std::move(id);
        spec.path = std::move(path);
        spec.group = group;
        spec.width = w;
        spec.height = h;
        spec.sheet = sheet;
        spec.paint = std::move(paint);
        mSpecs.push_back(std::move(spec));
        return mSpecs.back();
    }
    // Moves the list out and leaves the builder's own list moved-from; ImageInventory calls it
    // once, at the end.
    std::vector<ImageSpec> Take() { return std::move(mSpecs); }

private:
    std::vector<ImageSpec> mSpecs;
};

// Normal has no suffix, so the normal state's id is the base id itself.
const char* StateSuffix(ButtonState state)
{
    switch (state)
    {
    case ButtonState::Over:
        return "_OVER";
    case ButtonState::Clicked:
        return "_CLICKED";
    case ButtonState::Disabled:
        return "_DISABLED";
    case ButtonState::Normal:
        break;
    }
    return "";
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// One button in each listed state: ids base + suffix, files folder + lower-case name.
void Buttons(Builder& b, const std::string& id, const std::string& folder, Group group, int w,
             int h, std::initializer_list<ButtonState> states,
             const std::function<void(cairo_t*, int, int, ButtonState)>& paint)
{
    // Each listed state adds one spec. substr(6) drops the IMAGE_ prefix, so
    // IMAGE_MAINMENU_BUTTON_OVER in images/menu/ is written as images/menu/mainmenu_button_over.
    // The painter and the state are copied into the closure, which runs after this call has
    // returned.
    for (ButtonState state : states)
    {
        const std::string name = id + StateSuffix(state);
        b.Add(name, folder + Lower(name.substr(6)), group, w, h, Sheet::Interface,
              [paint, state](cairo_t* cr, int cw, int ch) { paint(cr, cw, ch, state); });
    }
}

// The scene backgrounds carry no id and Group::None, so no manifest names them. The level stops
// are read from the sources once, while the table is built, and copied into the map's painter.
void Backgrounds(Builder& b, const std::string& sourceFolder)
{
    auto scene = [](Scene s)
    { return [s](cairo_t* cr, int w, int h) { PaintScene(cr, s, w, h); }; };
    b.Add("", "images/backgrounds/menu", Group::None, 1024, 768, Sheet::Backgrounds,
          scene(Scene::Menu));
    b.Add("", "images/backgrounds/menu_front", Group::None, 1024, 220, Sheet::Backgrounds,
          PaintForeground);
    b.Add("", "images/backgrounds/reef", Group::None, 1024, 768, Sheet::Backgrounds,
          scene(Scene::Reef));
    b.Add("", "images/backgrounds/kelp", Group::None, 1024, 768, Sheet::Backgrounds,
          scene(Scene::Kelp));
    b.Add("", "images/backgrounds/market", Group::None, 1024, 768, Sheet::Backgrounds,
          scene(Scene::Market));
    b.Add("", "images/menu/loadscreenBackground", Group::None, 1024, 768, Sheet::Backgrounds,
          [](cairo_t* cr, int w, int h)
          {
              PaintScene(cr, Scene::Loading, w, h);
              PaintTitle(cr, w, 300, "Azure Shoal", "Bazaar");
          });
    const auto stops = ReadLevelStops(sourceFolder + "/levels.xml");
    b.Add("IMAGE_SELECTLEVEL", "images/menu/selectlevel", Group::Menu, 1024, 768,
          Sheet::Backgrounds,
          [stops](cairo_t* cr, int w, int h) { PaintLevelMap(cr, w, h, stops); });
}

void Dialogs(Builder& b)
{
    // Dialog bodies are solid: a dialog opens over the board or over another dialog, whose
    // pictures and buttons must not show through its text.
    b.Add("IMAGE_EXIT_DIALOG", "images/dialogs/exit", Group::Both, 440, 260, Sheet::Interface,
          PaintSheetDialog);
    b.Add("IMAGE_LOSE_DIALOG", "images/dialogs/lose", Group::Game, 440, 300, Sheet::Interface,
          PaintSheetDialog);
    // Wide enough for the results' values at x 450 and tall enough to keep the medal
    // (centred at y 284) clear of the OK button.
    b.Add("IMAGE_STATSSCREEN", "images/dialogs/stats", Group::Game, 600, 460, Sheet::Interface,
          PaintSheetDialog);
    b.Add("IMAGE_CREATE_USER", "images/dialogs/create_user", Group::Menu, 440, 300,
          Sheet::Interface, PaintSheetDialog);
    // The profile buttons stand at the screen rows 467, 510 and 552 once the dialog is open
    // and at 304, 347 and 389 of the dialog in its zoom: only a dialog 442 high, centred on
    // the 768 rows, puts both at one place. The sheet reaches down to leave the Delete
    // button (389 to 429) clear of its rim.
    b.Add("IMAGE_PROFILES", "images/dialogs/profiles", Group::Menu, 460, 442, Sheet::Interface,
          [](cairo_t* cr, int w, int h) { PaintSheetDialogWithMargin(cr, w, h, 3); });
    // The volume sliders' tracks (300 x 24, centred) lie at y 73 and 132 of the options.
    b.Add("IMAGE_SETTINGS_BACK", "images/dialogs/settings", Group::Menu, 440, 360, Sheet::Interface,
          [](cairo_t* cr, int w, int h)
          {
              PaintSheetDialog(cr, w, h);
              // On the 440-pixel-wide dialog the grooves start at x (440 − 300) / 2 = 70, the size
              // of the IMAGE_SLIDER track.
              for (const double y : {73.0, 132.0})
                  PaintSliderGroove(cr, (w - 300) / 2.0, y, 300, 24);
          });
    b.Add("", "images/menu/podloshka", Group::None, 270, 320, Sheet::Interface,
          [](cairo_t* cr, int w, int h) { PaintDialog(cr, w, h, false); });
    // The frame around the Next button (110 x 70), which stands 8 pixels in from its
    // top-left corner: 8 pixels of frame on every side.
    b.Add("", "images/menu/next_level/next_level_button_under", Group::None, 126, 86,
          Sheet::Interface, [](cairo_t* cr, int w, int h) { PaintPanel(cr, 0, 0, w, h, 14, 0.9); });
    // With h 30 the corner radius is 14, half the 28-pixel inset height, so both ends are
    // half-circles. fill_preserve keeps the path for the 1.5-pixel rim.
    b.Add("IMAGE_PROFILES_SELECTION_LINE", "images/dialogs/selection_line", Group::Menu, 300, 30,
          Sheet::Interface,
          [](cairo_t* cr, int w, int h)
          {
              // The list writes the selected name in white on it.
              RoundedRect(cr, 1, 1, w - 2, h - 2, h / 2.0 - 1);
              SetColour(cr, Palette::kPanel);
              cairo_fill_preserve(cr);
              SetColour(cr, Palette::kButtonTop);
              cairo_set_line_width(cr, 1.5);
              cairo_stroke(cr);
          });
    // The profile plaque of the main menu: the greeting and the name stand on it.
    const char* plaque[] = {"", "_over", "_clicked"};
    // Three plaques: the plain one, an over state lightened and a clicked state darkened, each by
    // a 12 % veil over the same inner area.
    for (int i = 0; i < 3; ++i)
        b.Add("", std::string("images/menu/profiles_button") + plaque[i], Group::None, 320, 130,
              Sheet::Interface,
              [i](cairo_t* cr, int w, int h)
              {
                  PaintDialog(cr, w, h, true);
                  if (i > 0)
                  {
                      RoundedRect(cr, 6, 20, w - 16, h - 30, 14);
                      SetColour(cr, i == 1 ? Rgb{1, 1, 1} : Rgb{0, 0, 0}, 0.12);
                      cairo_fill(cr);
                  }
              });
}

// Overloads the helper above by argument count. labelled paints the plain button face; glyph binds
// a sign and returns a painter of the shape the helper expects.
void Buttons(Builder& b)
{
    using S = ButtonState;
    auto labelled = [](cairo_t* cr, int w, int h, ButtonState s)
    { PaintButton(cr, 0, 0, w, h, s, Palette::kButtonTop, kLabelledOverLight); };
    auto glyph = [](Glyph g)
    {
        return [g](cairo_t* cr, int w, int h, ButtonState s)
        { PaintGlyphButton(cr, w, h, g, s, false); };
    };
    Buttons(b, "IMAGE_MAINMENU_BUTTON", "images/menu/", Group::Menu, 250, 66,
            {S::Normal, S::Over, S::Clicked}, labelled);
    Buttons(b, "IMAGE_BACK_TO_MENU_BUTTON", "images/menu/", Group::Both, 170, 52,
            {S::Normal, S::Over, S::Clicked}, labelled);
    Buttons(b, "IMAGE_PROFILES_BUTTON", "images/dialogs/", Group::Menu, 150, 40,
            {S::Normal, S::Over, S::Clicked}, labelled);
    // OK and Cancel have their three common states in both groups. Their Disabled state goes into
    // the menu manifest only, under the ids IMAGE_DIALOG_BUTTON_OK_DISABLED and
    // IMAGE_DIALOG_BUTTON_CANCEL_DISABLED.
    Buttons(b, "IMAGE_DIALOG_BUTTON_OK", "images/dialogs/", Group::Both, 38, 38,
            {S::Normal, S::Over, S::Clicked}, glyph(Glyph::Tick));
    Buttons(b, "IMAGE_DIALOG_BUTTON_OK", "images/dialogs/", Group::Menu, 38, 38, {S::Disabled},
            glyph(Glyph::Tick));
    Buttons(b, "IMAGE_DIALOG_BUTTON_CANCEL", "images/dialogs/", Group::Both, 38, 38,
            {S::Normal, S::Over, S::Clicked}, glyph(Glyph::Cross));
    Buttons(b, "IMAGE_DIALOG_BUTTON_CANCEL", "images/dialogs/", Group::Menu, 38, 38, {S::Disabled},
            glyph(Glyph::Cross));
    Buttons(b, "IMAGE_SKIP_DIALOG_BUTTON", "images/hud/", Group::Game, 76, 44,
            {S::Normal, S::Over, S::Clicked}, glyph(Glyph::Skip));
    // The Next button is the one helper call with all four states, disabled included.
    Buttons(b, "IMAGE_BUTTON_NEXT", "images/menu/next_level/", Group::Menu, 110, 70,
            {S::Normal, S::Over, S::Clicked, S::Disabled}, glyph(Glyph::Arrow));
    b.Add("IMAGE_AYE", "images/hud/aye", Group::Game, 56, 44, Sheet::Interface,
          [](cairo_t* cr, int w, int h)
          { PaintGlyphButton(cr, w, h, Glyph::Eye, ButtonState::Normal, false); });
    b.Add("IMAGE_AYE_OVER", "images/hud/aye_over", Group::Game, 56, 44, Sheet::Interface,
          [](cairo_t* cr, int w, int h)
          { PaintGlyphButton(cr, w, h, Glyph::Eye, ButtonState::Over, false); });

    const std::pair<Tool, const char*> tools[] = {{Tool::Shot, "SHOOT"},
                                                  {Tool::BigShot, "BIGSHOOT"},
                                                  {Tool::LineShot, "LINESHOOT"},
                                                  {Tool::Bomb, "BOMBSHOOT"}};
    const std::pair<ToolState, const char*> states[] = {{ToolState::Active, "ACTIVE"},
                                                        {ToolState::HalfActive, "HALF_ACTIVE"},
                                                        {ToolState::Over, "OVER"},
                                                        {ToolState::Unactive, "UNACTIVE"}};
    // Four tools by four states give 16 buttons; IMAGE_BOMBSHOOT_BUTTON_HALF_ACTIVE is written as
    // images/hud/bombshoot_button_half_active. The init-captures copy the structured bindings,
    // which a C++17 lambda cannot capture by name.
    for (const auto& [tool, name] : tools)
        for (const auto& [state, suffix] : states)
        {
            const std::string id = std::string("IMAGE_") + name + "_BUTTON_" + suffix;
            b.Add(id, "images/hud/" + Lower(id.substr(6)), Group::Game, 180, 46, Sheet::Interface,
                  [tool = tool, state = state](cairo_t* cr, int w, int h)
                  { PaintToolButton(cr, w, h, tool, state); });
        }
    // No id, so the blink is written but has no manifest entry.
    b.Add("", "images/menu/blink", Group::None, 40, 46, Sheet::Effects, PaintBlink);

    // A label's baseline stands 37 pixels below the top of its box less the box's height:
    // at this size the label's letters sit level with the box.
    b.Add("IMAGE_CHECK_BOX_OFF", "images/dialogs/check_box_off", Group::Both, 22, 22,
          Sheet::Interface, [](cairo_t* cr, int w, int) { PaintCheckBox(cr, w, false); });
    b.Add("IMAGE_CHECK_BOX_ON", "images/dialogs/check_box_on", Group::Both, 22, 22,
          Sheet::Interface, [](cairo_t* cr, int w, int) { PaintCheckBox(cr, w, true); });
    b.Add("IMAGE_SLIDER", "images/dialogs/slider", Group::Menu, 300, 24, Sheet::Interface,
          PaintSliderTrack);
    b.Add("IMAGE_SLIDER_THUMB", "images/dialogs/slider_thumb", Group::Menu, 24, 34,
          Sheet::Interface, PaintSliderThumb);
    b.Add("IMAGE_SLIDER_THUMB_PROFILES", "images/dialogs/slider_thumb_profiles", Group::Menu, 22,
          44, Sheet::Interface, PaintSliderThumb);
    // A tip's text has its baseline 15 pixels below the box's top: the box ends a few
    // pixels below the hint font's descenders.
    const char* tipParts[] = {"LEFT", "CENTER", "RIGHT"};
    const int tipWidths[] = {16, 8, 16};
    // The left and right caps are 16 wide and the centre piece 8. The painter gets the piece's
    // index 0, 1 or 2.
    for (int i = 0; i < 3; ++i)
        b.Add(std::string("IMAGE_TIPS_BACK_") + tipParts[i],
              "images/dialogs/tips_back_" + Lower(tipParts[i]), Group::Both, tipWidths[i], 24,
              Sheet::Interface, [i](cairo_t* cr, int w, int h) { PaintTipPiece(cr, w, h, i); });
}

void Hud(Builder& b)
{
    // The oxygen gauge and the two load bars have no id and stay out of the manifests. The plate
    // adds the margin twice on each side of its 82 × 25 label area.
    b.Add("", "images/hud/oxygen", Group::None, 170, 24, Sheet::Interface, PaintGauge);
    // A plate of 82 x 25 under the label, with its margins.
    b.Add("IMAGE_HUD_PLATE", "images/hud/plate", Group::Game, 82 + 4 * kHudPlateMargin,
          25 + 4 * kHudPlateMargin, Sheet::Interface, PaintHudPlate);
    b.Add("", "images/menu/loadProgres", Group::None, 420, 30, Sheet::Interface,
          [](cairo_t* cr, int w, int h) { PaintBar(cr, w, h, false); });
    b.Add("", "images/menu/loadProgresFull", Group::None, 420, 30, Sheet::Interface,
          [](cairo_t* cr, int w, int h) { PaintBar(cr, w, h, true); });
    // Each metal gives a 80 × 30 time plaque in images/hud and a 110-pixel medal in
    // images/dialogs: IMAGE_GOLD_TIME, IMAGE_GOLD_MEDAL and their silver counterparts.
    for (bool gold : {true, false})
    {
        const std::string metal = gold ? "GOLD" : "SILVER";
        b.Add("IMAGE_" + metal + "_TIME", "images/hud/" + Lower(metal) + "_time", Group::Game, 80,
              30, Sheet::Interface,
              [gold](cairo_t* cr, int w, int h) { PaintTimePlaque(cr, w, h, gold); });
        b.Add("IMAGE_" + metal + "_MEDAL", "images/dialogs/" + Lower(metal) + "_medal", Group::Game,
              110, 110, Sheet::Interface,
              [gold](cairo_t* cr, int w, int) { PaintMedal(cr, w, gold); });
    }
}

void Map(Builder& b)
{
    // The icon's colour, whether it marks a competition level, and the sign drawn on it.
    struct Icon
    {
        const char* id;
        Rgb colour;
        bool competition;
        LevelMark mark;
    };
    // Each state in its own colour and mark, so that the way done, the level to play and
    // the levels ahead tell apart at a glance.
    const Icon icons[] = {
        {"IMAGE_LEVEL_ICON", Hex(0x2EC4B6), false, LevelMark::Play},
        {"IMAGE_LEVEL_ICON_GOLD", Hex(0xF5C542), false, LevelMark::Star},
        {"IMAGE_LEVEL_ICON_SILVER", Hex(0xC9D3DE), false, LevelMark::Star},
        {"IMAGE_LEVEL_ICON_UNACTIVE", Palette::kButtonTop, false, LevelMark::Lock},
        {"IMAGE_LEVELCOMPETITION_ICON", Hex(0xD8432F), true, LevelMark::Play},
        {"IMAGE_LEVELCOMPETITION_ICON_GOLD", Hex(0xF5C542), true, LevelMark::Star},
    };
    // Six icons of 56 pixels; IMAGE_LEVEL_ICON_GOLD is written as images/menu/map/level_icon_gold.
    // The whole Icon is copied into each painter.
    for (const Icon& icon : icons)
        b.Add(icon.id, "images/menu/map/" + Lower(std::string(icon.id).substr(6)), Group::Menu, 56,
              56, Sheet::Interface,
              [icon](cairo_t* cr, int w, int)
              { PaintLevelIcon(cr, w, icon.colour, icon.competition, icon.mark); });
    const char* rivals[] = {"crab",        "rak",      "blue",     "puffer",
                            "yellow_tang", "seahorse", "starfish", "shark"};
    // The first seven rivals get the numbered badges IMAGE_COMPETITION_1 to _7; the eighth, the
    // shark, gets IMAGE_COMPETITION_SHARK and number 0. Three states each make 24 badges; i 2 in
    // the over state, for example, is the blue rival in
    // images/menu/competition/competition_3_over.
    for (int i = 0; i < 8; ++i)
    {
        const std::string id =
            i < 7 ? "IMAGE_COMPETITION_" + std::to_string(i + 1) : "IMAGE_COMPETITION_SHARK";
        const std::pair<const char*, ButtonState> states[] = {{"", ButtonState::Normal},
                                                              {"_OVER", ButtonState::Over},
                                                              {"_UNACTIVE", ButtonState::Disabled}};
        for (const auto& [suffix, state] : states)
        {
            const std::string name = id + suffix;
            b.Add(name, "images/menu/competition/" + Lower(name.substr(6)), Group::Menu, 160, 160,
                  Sheet::Interface,
                  [rival = std::string(rivals[i]), number = i < 7 ? i + 1 : 0,
                   state = state](cairo_t* cr, int w, int)
                  { PaintCompetitionBadge(cr, w, rival, number, state); });
        }
    }
    // The locked plate uses the normal state with the lock flag set; its file is
    // competition_button_locked.
    const std::tuple<const char*, ButtonState, bool> plates[] = {
        {"IMAGE_COMPETITION_BUTTON", ButtonState::Normal, false},
        {"IMAGE_COMPETITION_BUTTON_OVER", ButtonState::Over, false},
        {"IMAGE_COMPETITION_BUTTON_LOCKED", ButtonState::Normal, true}};
    // The plate lies under the badge at its size; the stars stand in the badge's right strip,
    // from x 135, 17 pixels apart.
    for (const auto& [id, state, locked] : plates)
        b.Add(id, "images/menu/competition/" + Lower(std::string(id).substr(6)), Group::Menu, 160,
              160, Sheet::Interface,
              [state = state, locked = locked](cairo_t* cr, int w, int)
              { PaintPlate(cr, w, state, locked); });
    b.Add("", "images/menu/star", Group::None, 18, 18, Sheet::Effects,
          [](cairo_t* cr, int w, int) { PaintSparkle(cr, w, Palette::kButtonTop, 5); });
}

void Cells(Builder& b)
{
    // Swimmers get an animated strip in both groups; the other kinds get one still picture for the
    // game only. Every kind also gets a 44-pixel icon for the game.
    for (const CellKind& kind : CellKinds())
    {
        // yellow_tang gives IMAGE_CELL_YELLOW_TANG, with its file in images/cells/yellow_tang.
        const std::string id = "IMAGE_CELL_" + Upper(kind.name);
        // The swimmers are also the background creatures of the menus: both groups.
        const Group group = kind.swims ? Group::Both : Group::Game;
        if (kind.swims)
        {
            // A strip of 8 cels of 60 pixels, 480 wide. Cel n is drawn at x 60 n with phase n / 8,
            // from 0 up to 0.875. The painter ignores the canvas size it is given and uses kCell.
            ImageSpec& spec = b.Add(id, "images/cells/" + kind.name, group, kCell * kSwimCels,
                                    kCell, Sheet::Cells,
                                    [name = kind.name](cairo_t* cr, int, int)
                                    {
                                        for (int cel = 0; cel < kSwimCels; ++cel)
                                        {
                                            cairo_save(cr);
                                            cairo_translate(cr, cel * kCell, 0);
                                            PaintCreature(cr, name, kCell, double(cel) / kSwimCels);
                                            cairo_restore(cr);
                                        }
                                    });
            // These three fields are written into the manifest entry as the cols, anim and
            // framedelay attributes.
            spec.cols = kSwimCels;
            spec.anim = "loop";
            spec.frameDelay = 8;
        }
        else
            b.Add(id, "images/cells/" + kind.name, group, kCell, kCell, Sheet::Cells,
                  [name = kind.name](cairo_t* cr, int w, int) { PaintCreature(cr, name, w, 0); });
        b.Add(id + "_ICON", "images/cells/" + kind.name + "_icon", Group::Game, 44, 44,
              Sheet::Cells,
              [name = kind.name](cairo_t* cr, int w, int) { PaintCreature(cr, name, w, 0); });
    }
    // Overlays at the cell size, all in the game group. IMAGE_CELL_COMPLETE and the help marker
    // follow at their own sizes; the marker has no manifest entry.
    const std::pair<const char*, const char*> overlays[] = {
        {"IMAGE_CELL_LOCK", "lock"},
        {"IMAGE_CELL_SELECTION", "selection"},
        {"IMAGE_CELL_SELECTION_2", "selection_2"},
        {"IMAGE_CELL_SVITOC", "svitoc"},
        {"IMAGE_CELL_EMPTY", "empty"},
        {"IMAGE_CELL_BACK", "back"},
        {"IMAGE_HELPER", "helper"},
    };
    for (const auto& [id, kind] : overlays)
        b.Add(id, std::string("images/cells/") + kind, Group::Game, kCell, kCell, Sheet::Cells,
              [kind = std::string(kind)](cairo_t* cr, int w, int)
              { PaintCellOverlay(cr, w, kind); });
    b.Add("IMAGE_CELL_COMPLETE", "images/cells/complete", Group::Game, 32, 32, Sheet::Cells,
          [](cairo_t* cr, int w, int) { PaintCellOverlay(cr, w, "complete"); });
    b.Add("", "images/cells/help_marker", Group::None, 48, 48, Sheet::Cells,
          [](cairo_t* cr, int w, int) { PaintCellOverlay(cr, w, "marker"); });
}

void Effects(Builder& b)
{
    // Makes a painter for a sparkle of the given colour and point count, sized by the canvas
    // width.
    auto sparkle = [](Rgb colour, int points)
    { return [colour, points](cairo_t* cr, int w, int) { PaintSparkle(cr, w, colour, points); }; };
    // Both bubble sizes share one painter, which scales to the width it is given.
    b.Add("IMAGE_BUBBLE", "images/particles/bubble", Group::Both, 24, 24, Sheet::Effects,
          [](cairo_t* cr, int w, int) { PaintBubbleSprite(cr, w); });
    b.Add("IMAGE_BUBBLE_SMALL", "images/particles/bubble_small", Group::Game, 12, 12,
          Sheet::Effects, [](cairo_t* cr, int w, int) { PaintBubbleSprite(cr, w); });
    b.Add("IMAGE_TRAILS", "images/particles/trail", Group::Game, 16, 16, Sheet::Effects,
          [](cairo_t* cr, int w, int) { PaintSoftDot(cr, w, Palette::kLight); });
    b.Add("IMAGE_COMLETE_COLLECT", "images/particles/complete_collect", Group::Game, 40, 40,
          Sheet::Effects, sparkle(Palette::kButtonTop, 5));
    b.Add("IMAGE_PARTICLE_FOUR", "images/particles/four", Group::Game, 24, 24, Sheet::Effects,
          sparkle(Palette::kLight, 4));
    b.Add("IMAGE_PARTICLE_FIVE", "images/particles/five", Group::Game, 32, 32, Sheet::Effects,
          sparkle(Palette::kButtonTop, 5));
    b.Add("IMAGE_PARTICLE_SIX", "images/particles/six", Group::Game, 40, 40, Sheet::Effects,
          sparkle(Palette::kCoralLight, 6));
    b.Add("", "images/particles/cool_1", Group::None, 28, 28, Sheet::Effects,
          sparkle(Palette::kLight, 4));
    b.Add("", "images/particles/cool_2", Group::None, 32, 32, Sheet::Effects,
          sparkle(Palette::kButtonTop, 5));
    b.Add("", "images/particles/cool_3", Group::None, 36, 36, Sheet::Effects,
          sparkle(Palette::kCoral, 6));
    b.Add("", "images/particles/scat", Group::None, 20, 20, Sheet::Effects,
          [](cairo_t* cr, int w, int) { PaintSoftDot(cr, w, Palette::kSand); });
    b.Add("", "images/particles/pair_collect", Group::None, 28, 28, Sheet::Effects,
          sparkle(Palette::kLight, 5));
    b.Add("", "images/particles/win_competition", Group::None, 24, 24, Sheet::Effects,
          sparkle(Palette::kButtonTop, 5));

    // The letters of the win caption.
    const std::string word = "SUPER!";
    const Rgb colours[] = {Palette::kButtonTop, Palette::kCoralLight, Hex(0x8FE3FF)};
    // One picture per character of SUPER!, letter_1 to letter_6. The ! is 48 wide and the others
    // 84, and the colours cycle every three letters, so S and E share the first.
    for (size_t i = 0; i < word.size(); ++i)
        b.Add("", "images/win/letter_" + std::to_string(i + 1), Group::None,
              word[i] == '!' ? 48 : 84, 100, Sheet::Effects,
              [letter = word.substr(i, 1), colour = colours[i % 3]](cairo_t* cr, int w, int h)
              { PaintLetter(cr, w, h, letter, colour); });
}

void Cursors(Builder& b)
{
    // This path already ends in .png, so ImageFile keeps it as it is.
    b.Add("", "images/cursors/pointer.png", Group::None, 64, 64, Sheet::Effects,
          [](cairo_t* cr, int w, int) { PaintPointer(cr, w); });
    // A 192-pixel square sheet, six steps of 32 each way.
    b.Add("", "images/cursors/ai_turn.png", Group::None, 6 * 32, 6 * 32, Sheet::Effects,
          [](cairo_t* cr, int, int) { PaintWaitCursorSheet(cr, 32, 6, 6); });
    const std::pair<Tool, const char*> tools[] = {{Tool::Shot, "simple_shoot"},
                                                  {Tool::BigShot, "big_shoot"},
                                                  {Tool::LineShot, "line_shoot"},
                                                  {Tool::Bomb, "bomb_shoot"}};
    // One 32-pixel cursor per tool, in images/cursors/ under the tool's file name.
    for (const auto& [tool, name] : tools)
        b.Add("", std::string("images/cursors/") + name, Group::None, 32, 32, Sheet::Effects,
              [tool = tool](cairo_t* cr, int w, int) { PaintToolCursor(cr, w, tool); });
}

void Help(Builder& b)
{
    const char* corners[] = {"LEFT_UP", "LEFT_DOWN", "RIGHT_UP", "RIGHT_DOWN"};
    // Each base gives a plain 440 × 220 bubble with an empty corner, and four bubbles with a named
    // corner that are 34 pixels larger each way: ten pictures in all.
    for (const char* base : {"images/help/help", "images/help/help_no_button"})
    {
        b.Add("", base, Group::None, 440, 220, Sheet::Interface,
              [](cairo_t* cr, int w, int h) { PaintHelpBubble(cr, w, h, ""); });
        for (const char* corner : corners)
            b.Add("", std::string(base) + "_" + corner, Group::None, 474, 254, Sheet::Interface,
                  [corner = std::string(corner)](cairo_t* cr, int w, int h)
                  { PaintHelpBubble(cr, w, h, corner); });
    }
    // Both spellings are opened by the game.
    for (const char* path : {"images/help/help_big", "images/help/Help_big"})
        b.Add("", path, Group::None, 520, 300, Sheet::Interface,
              [](cairo_t* cr, int w, int h) { PaintHelpBubble(cr, w, h, ""); });
}

void Objects(Builder& b)
{
    // Three stages, files sunduk_01 to sunduk_03, with the stage 0 to 2 passed to the painter.
    for (int stage = 0; stage < 3; ++stage)
        b.Add("", "images/predmet/sunduk_0" + std::to_string(stage + 1), Group::None, 220, 180,
              Sheet::Interface,
              [stage](cairo_t* cr, int w, int h) { PaintChest(cr, w, h, stage); });
    b.Add("", "images/finds/pearl", Group::None, 200, 200, Sheet::Interface, PaintPearl);
    // The upper-case path is used as written, with .png appended.
    b.Add("", "IMAGES/LOGOS/LOGO1", Group::None, 400, 300, Sheet::Interface, PaintStudioLogo);
    b.Add("", "IMAGES/LOGOS/menu_logo", Group::None, 420, 150, Sheet::Interface,
          [](cairo_t* cr, int w, int h) { PaintTitle(cr, w, h, "Azure Shoal", "Bazaar"); });
    // The desktop shows it with the game's window, shrunk to the size it wants.
    b.Add("", "images/icon", Group::None, 64, 64, Sheet::Interface,
          [](cairo_t* cr, int w, int) { PaintAppIcon(cr, w); });
}

// The actors of the comic strips, each one still picture: the comics move them whole.
void Comics(Builder& b)
{
    // Five actors, all 160 pixels square and painted at phase 0.
    for (const char* kind : {"grouper", "yellow_tang", "crab", "rak", "shell"})
        b.Add("", std::string("images/comics/") + kind, Group::None, 160, 160, Sheet::Cells,
              [kind = std::string(kind)](cairo_t* cr, int w, int)
              { PaintCreature(cr, kind, w, 0); });
}

// The panels of the comic pages, each as large as the pages show it: two a page, under
// the skip button in the top right corner.
void Story(Builder& b)
{
    const std::pair<StoryPanel, const char*> panels[] = {
        {StoryPanel::QuietShoal, "quiet_shoal"},   {StoryPanel::ShellsArrive, "shells_arrive"},
        {StoryPanel::TradersCome, "traders_come"}, {StoryPanel::HelperWanted, "helper_wanted"},
        {StoryPanel::ChartOfStalls, "chart"},      {StoryPanel::ChartGuides, "chart_guides"},
    };
    // Six panels, such as images/comics/story_quiet_shoal, each 960 × 336.
    for (const auto& [panel, name] : panels)
        b.Add("", std::string("images/comics/story_") + name, Group::None, 960, 336,
              Sheet::Backgrounds,
              [panel = panel](cairo_t* cr, int w, int h) { PaintStoryPanel(cr, w, h, panel); });
}

// The pieces of the puzzle levels' pictures, "images/puzzle/<scene>_<col>_<row>".
void Puzzles(Builder& b)
{
    const std::pair<Scene, const char*> pictures[] = {
        {Scene::Reef, "reef"}, {Scene::Market, "market"}, {Scene::Kelp, "kelp"}};
    // Column-major order: every row of column 0 comes before column 1. Each piece is one puzzle
    // cell plus kPuzzleMargin on every side, and its painter draws the piece at col, row of the
    // scene.
    for (const auto& [scene, name] : pictures)
        for (int col = 0; col < kPuzzleCols; ++col)
            for (int row = 0; row < kPuzzleRows; ++row)
                b.Add("",
                      std::string("images/puzzle/") + name + "_" + std::to_string(col) + "_" +
                          std::to_string(row),
                      Group::None, kPuzzleCellWidth + 2 * kPuzzleMargin,
                      kPuzzleCellHeight + 2 * kPuzzleMargin, Sheet::Interface,
                      [scene = scene, col, row](cairo_t* cr, int, int)
                      { PaintPuzzlePiece(cr, scene, col, row); });
}

} // namespace

std::vector<ImageSpec> ImageInventory(const std::string& sourceFolder)
{
    // The order of these calls is the order of the table, of the written images and of their
    // manifest entries.
    Builder b;
    Backgrounds(b, sourceFolder);
    Dialogs(b);
    Buttons(b);
    Hud(b);
    Map(b);
    Cells(b);
    Effects(b);
    Cursors(b);
    Help(b);
    Objects(b);
    Comics(b);
    Story(b);
    Puzzles(b);
    return b.Take();
}

namespace
{

// A spec declared for Both belongs to the menu and game manifests. One declared None matches only
// a None manifest, and Manifests never writes one.
bool InGroup(Group declared, Group manifest)
{
    return declared == manifest || (declared == Group::Both && manifest != Group::None);
}

} // namespace

std::string ManifestText(Group group, const std::string& sourceFolder)
{
    // Any group other than Menu is named Game.
    const std::string name = group == Group::Menu ? "Menu" : "Game";
    std::string text =
        "<?xml version=\"1.0\"?>\n<ResourceManifest>\n  <Resources id=\"" + name + "\">\n";
    for (const ImageSpec& spec : ImageInventory(sourceFolder))
    {
        // Entries without an id are painted and written but never named here.
        if (spec.id.empty() || !InGroup(spec.group, group))
            continue;
        // The image path carries the .png from ImageFile.
        text += "    <Image id=\"" + spec.id + "\" path=\"" + ImageFile(spec) + "\"";
        // rows and cols are written together when either exceeds 1; the swimmers' strips are the
        // ones here that set cols, to 8.
        if (spec.rows > 1 || spec.cols > 1)
            text += " rows=\"" + std::to_string(spec.rows) + "\" cols=\"" +
                    std::to_string(spec.cols) + "\"";
        if (!spec.anim.empty())
            text += " anim=\"" + spec.anim + "\" framedelay=\"" + std::to_string(spec.frameDelay) +
                    "\"";
        text += "/>\n";
    }
    // Sound entries use the inventory path without the .ogg the sound part adds. Font entries use
    // the font's .txt path.
    for (const SoundSpec& spec : SoundInventory())
        if (InGroup(spec.group, group))
            text += "    <Sound id=\"" + spec.id + "\" path=\"" + spec.path + "\"/>\n";
    for (const FontSpec& spec : FontInventory())
        if (InGroup(spec.group, group))
            text += "    <Font id=\"" + spec.id + "\" path=\"" + spec.path + "\"/>\n";
    text += "  </Resources>\n</ResourceManifest>\n";
    return text;
}

} // namespace datagen
