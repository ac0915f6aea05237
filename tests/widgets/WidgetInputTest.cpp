// Input as the main loop hands it to the widget manager, written as short scripts whose
// recorded logs show who heard what, in which order and where: hover, the mouse held
// by the widget pressed, several buttons, click codes, disabled widgets, keys and the
// focus, the application's focus and the window-to-screen mapping.
#include "WidgetTestFixture.h"

#include <cstdio>
#include <sstream>

namespace
{

using Dudi::Rect;
using testing_support::RecordingWidget;
using testing_support::WidgetLog;

// A named script: its lines are run in order through Run, and then the whole log is compared with
// expected at once.
struct InputScript
{
    const char* name;
    // One command a line: "move x,y", "down x,y code", "up x,y code", "exit",
    // "wheel n", "keydown k", "keyup k", "char c", "applost", "appgot", "flush";
    // set-up: "add name x,y,w,h", "disable name", "enable name", "hide name",
    // "focus name", "tab from to", "deftab name" (takes Ctrl+Tab characters), "map sx,sy,sw,sh
    // dx,dy,dw,dh", "clear" (the log).
    std::vector<std::string> script;
    WidgetLog expected;
};

// With this, gtest prints only a script's name when it reports a parameter.
void PrintTo(const InputScript& script, std::ostream* out)
{
    *out << script.name;
}

class WidgetInputTest : public testing_support::WidgetTestFixture,
                        public testing::WithParamInterface<InputScript>
{
protected:
    // Side by side: a takes x 0..99, b takes x 100..199, both y 0..99.
    void SetUp() override
    {
        Add("a", Rect(0, 0, 100, 100));
        Add("b", Rect(100, 0, 100, 100));
        Settle();
    }

    // Mouse positions are window positions, mapped as the frame maps them.
    void Mouse(const char* what, int x, int y, int code)
    {
        // RemapMouse rewrites x and y in place, so a "map" line changes the positions that widgets
        // hear, and all three mouse calls get the mapped values.
        manager.RemapMouse(x, y);
        const std::string kind = what;
        // Run passes only "move", "down" and "up", so anything else here is an up.
        if (kind == "move")
            manager.MouseMove(x, y);
        else if (kind == "down")
            manager.MouseDown(x, y, code);
        else
            manager.MouseUp(x, y, code);
    }

    // The first word picks the command, and the rest of the line is scanned for its arguments. A
    // branch is taken only when sscanf fills every field it asks for, so a malformed or unknown
    // line reaches FAIL instead of being skipped.
    void Run(const std::string& line)
    {
        std::istringstream in(line);
        std::string command;
        in >> command;
        std::string rest;
        std::getline(in, rest);
        // %31s leaves room for the terminator in these 32-byte buffers, so longer names are cut at
        // 31 characters.
        char name[32] = {};
        char other[32] = {};
        int x = 0, y = 0, w = 0, h = 0, code = 0;
        int dx = 0, dy = 0, dw = 0, dh = 0;
        const char* args = rest.c_str();
        // For example, "down 10,10 1" fails this first test, because it is not "move", and then
        // gives x 10, y 10 and code 1 to the next one.
        if (command == "move" && std::sscanf(args, "%d,%d", &x, &y) == 2)
            Mouse("move", x, y, 0);
        else if ((command == "down" || command == "up") &&
                 std::sscanf(args, "%d,%d %d", &x, &y, &code) == 3)
            Mouse(command.c_str(), x, y, code);
        else if (command == "exit")
            manager.MouseExit();
        else if (command == "wheel" && std::sscanf(args, "%d", &code) == 1)
            manager.MouseWheel(code);
        else if (command == "keydown" && std::sscanf(args, "%d", &code) == 1)
            manager.KeyDown(code);
        else if (command == "keyup" && std::sscanf(args, "%d", &code) == 1)
            manager.KeyUp(code);
        else if (command == "char" && std::sscanf(args, "%d", &code) == 1)
            manager.KeyChar(wchar_t(code));
        else if (command == "applost")
            manager.AppLostFocus();
        else if (command == "appgot")
            manager.AppGotFocus();
        else if (command == "flush")
            manager.FlushMouseUps();
        else if (command == "add" &&
                 std::sscanf(args, "%31s %d,%d,%d,%d", name, &x, &y, &w, &h) == 5)
            Add(name, Rect(x, y, w, h));
        else if (command == "disable" && std::sscanf(args, "%31s", name) == 1)
            Find(name)->SetDisabled(true);
        else if (command == "enable" && std::sscanf(args, "%31s", name) == 1)
            Find(name)->SetDisabled(false);
        else if (command == "hide" && std::sscanf(args, "%31s", name) == 1)
            Find(name)->SetVisible(false);
        else if (command == "focus" && std::sscanf(args, "%31s", name) == 1)
            manager.SetFocus(Find(name));
        else if (command == "deftab" && std::sscanf(args, "%31s", name) == 1)
            manager.mDefaultTabWidget = Find(name);
        else if (command == "tab" && std::sscanf(args, "%31s %31s", name, other) == 2)
        {
            // The links are set in both directions, so Tab from the first reaches the second and
            // Shift+Tab from the second reaches the first.
            Find(name)->mTabNext = Find(other);
            Find(other)->mTabPrev = Find(name);
        }
        else if (command == "map" && std::sscanf(args, "%d,%d,%d,%d %d,%d,%d,%d", &x, &y, &w, &h,
                                                 &dx, &dy, &dw, &dh) == 8)
            manager.SetScreenMapping(Rect(x, y, w, h), Rect(dx, dy, dw, dh));
        else if (command == "clear")
            log.clear();
        else
            FAIL() << "bad script line: " << line;
    }
};

// Each script starts from the SetUp state with a beside b. A bad line marks the test failed, but
// the remaining lines still run.
TEST_P(WidgetInputTest, LogsMatchTheScript)
{
    for (const std::string& line : GetParam().script)
        Run(line);
    EXPECT_EQ(log, GetParam().expected);
}

// As the logs show, a down code of 1 or 2 arrives as button 0 with one or two clicks, -1 or -2
// arrives as button 1, and 3 arrives as button 2 with one click. Positions in the log are local,
// so "move 100,99" reaches b at 0,99. A repeated move to the same point is logged once. Under "map
// 0,0,800,600 50,40,700,520", window x 100 scales to 87.5, which is kept as 87, and adding 50
// gives 137, which is 37 inside b.
const InputScript kScripts[] = {
    {"HoverFromAOntoBLeavesThenEnters",
     {"move 50,50", "move 60,50", "move 60,50", "move 100,99", "exit", "move 150,10"},
     {"a enter", "a move 50,50", "a move 60,50", "a leave", "b enter", "b move 0,99", "b leave",
      "b enter", "b move 50,10"}},
    {"PressDragOffAndBackKeepsTheMouseOnThePressedWidget",
     {"move 10,10", "down 10,10 1", "move 150,20", "move -40,20", "move 20,30", "move 160,30",
      "up 160,30 1"},
     {"a enter", "a move 10,10", "a down 10,10 0/1", "a drag 150,20", "a leave", "a drag -40,20",
      "a drag 20,30", "a enter", "a drag 160,30", "a leave", "a up 160,30 0/1", "b enter",
      "b move 60,30"}},
    {"APressOverNothingEntersNothingUntilTheRelease",
     {"down 300,300 1", "move 50,50", "move 150,50", "up 150,50 1"},
     {"b enter", "b move 50,50"}},
    {"AWidgetArrivingUnderAPressOverNothingWaitsForTheRelease",
     {"move 300,300", "down 300,300 1", "add c 250,250,100,100", "move 310,300", "up 310,300 1"},
     {"c enter", "c move 60,50"}},
    {"FlushForgetsButtonsPressedOverNothing",
     {"down 300,300 1", "applost", "flush", "appgot", "move 50,50"},
     {"a enter", "a move 50,50"}},
    {"DoubleClickArrivesAsASecondPressOfTwoClicks",
     {"down 5,5 1", "up 5,5 1", "down 5,5 2", "up 5,5 1"},
     {"a enter", "a move 5,5", "a down 5,5 0/1", "a up 5,5 0/1", "a down 5,5 0/2", "a up 5,5 0/1"}},
    {"RightAndMiddleClickCodesBecomeButtons",
     {"down 5,5 -2", "up 5,5 -1", "down 5,5 3", "up 5,5 3"},
     {"a enter", "a move 5,5", "a down 5,5 1/2", "a up 5,5 1/1", "a down 5,5 2/1", "a up 5,5 2/1"}},
    {"TwoButtonsHeldStayWithTheFirstWidgetUntilBothAreUp",
     {"down 5,5 1", "down 150,5 -1", "up 150,5 1", "up 150,5 -1", "up 150,5 3"},
     {"a enter", "a move 5,5", "a down 5,5 0/1", "a leave", "a down 150,5 1/1", "a up 150,5 0/1",
      "a up 150,5 1/1", "b enter", "b move 50,5"}},
    {"ADisabledWidgetBlocksTheWidgetBelowIt",
     {"add c 0,0,50,50", "disable c", "clear", "move 10,10", "down 10,10 1", "up 10,10 1",
      "move 60,10", "enable c", "move 20,20"},
     {"a enter", "a move 60,10", "a leave", "c enter", "c move 20,20"}},
    {"EnablingAWidgetUnderTheMouseEntersIt",
     {"add c 0,0,50,50", "disable c", "move 10,10", "clear", "enable c"},
     {"c enter", "c move 10,10"}},
    {"DisablingTheWidgetHoldingTheMouseReleasesIt",
     {"down 10,10 1", "down 10,10 3", "disable a", "up 10,10 1", "move 30,30"},
     {"a enter", "a move 10,10", "a down 10,10 0/1", "a down 10,10 2/1", "a leave",
      "a up 10,10 0/1", "a up 10,10 2/1"}},
    {"HidingTheWidgetUnderTheMouseLeavesIt",
     {"move 10,10", "hide a", "move 11,10"},
     {"a enter", "a move 10,10", "a leave"}},
    {"ControlTabWithoutADefaultTabWidgetOnlyMovesTheFocus",
     {"tab a b", "focus a", "keydown 17", "char 9", "keydown 9", "keyup 9", "keyup 17", "char 120"},
     {"a got focus", "a key down 17", "a key down 9", "a lost focus", "b got focus", "b key up 17",
      "b char 120"}},
    {"ControlTabCharacterGoesToTheDefaultTabWidget",
     {"deftab b", "focus a", "keydown 17", "char 9", "char 97", "keyup 17", "char 9"},
     {"a got focus", "a key down 17", "b char 9", "a char 97", "a key up 17", "a char 9"}},
    {"ShiftTabMovesTheFocusBack",
     {"tab a b", "focus b", "keydown 16", "keydown 9", "keydown 9"},
     {"b got focus", "b key down 16", "b key down 9", "b lost focus", "a got focus",
      "a key down 9"}},
    {"KeysWithoutAFocusWidgetGoNowhere",
     {"keydown 65", "char 97", "keyup 65", "wheel 1", "focus a", "wheel -2"},
     {"a got focus", "a wheel -2"}},
    {"LosingTheApplicationFocusReleasesHeldKeysFirst",
     {"focus a", "keydown 65", "keydown 16", "applost", "applost", "keydown 300", "appgot",
      "appgot"},
     {"a got focus", "a key down 65", "a key down 16", "a key up 16", "a key up 65", "a lost focus",
      "a key down 300", "a got focus"}},
    {"FlushReleasesEveryHeldButtonToTheHolder",
     {"down 5,5 1", "down 5,5 -1", "move 150,5", "flush", "flush", "up 150,5 1"},
     {"a enter", "a move 5,5", "a down 5,5 0/1", "a down 5,5 1/1", "a drag 150,5", "a leave",
      "a up 150,5 0/1", "a up 150,5 1/1", "b enter", "b move 50,5"}},
    {"RemappedWindowPositionsLandInScreenCoordinates",
     {"map 0,0,400,300 0,0,800,600", "move 25,25", "move 60,10", "down 60,10 1"},
     {"a enter", "a move 50,50", "a leave", "b enter", "b move 20,20", "b down 20,20 0/1"}},
    {"ACentredScreenShiftsWindowPositions",
     {"map 0,0,800,600 50,40,700,520", "move 0,0", "move 100,0"},
     {"a enter", "a move 50,40", "a leave", "b enter", "b move 37,40"}},
};

// Each instance is named after its script, so every script name must be a valid gtest name, made
// of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Scripts, WidgetInputTest, testing::ValuesIn(kScripts),
                         [](const testing::TestParamInfo<InputScript>& info)
                         { return std::string(info.param.name); });

} // namespace
