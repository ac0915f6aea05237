// A cell manager over a grid drawn as text, one string a row:
//   a-h   cells of the kinds "a" to "h"      O  oxygen          S  stone
//   L     a locked "a"                      P  a part to bring down ("anchor")
//   X     an exploding "puffer"             B  a bonus "star"  G  an "a" bearing coins
//   C     a timed coin                      .  an empty slot   #  a hole
// The grid is built as a level would be, then every slot is set from the picture and
// the manager waits at rest. New cells come from the kinds "e" to "h" unless the
// settings say otherwise, so that a picture of "a" to "d" shows only its own runs.
#pragma once

#include "FakeBoardHost.h"
#include "RecordingPresentation.h"

#include "game/rules/CCellManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace board_testing
{

// How often the symbol stands in the picture.
int CountSymbol(const std::vector<std::string>& picture, char symbol);

// What a cell manager plays with when a test builds it itself.
struct RulesParts
{
    FakeBoardHost host;
    RecordingPresentation presentation;
};

class GridFixture : public RulesParts
{
public:
    explicit GridFixture(const std::vector<std::string>& picture,
                         Dudi::CellManagerSettings settings = FillerSettings(), unsigned seed = 1);

    // Kinds "e" to "h", each at weight 1.
    static Dudi::CellManagerSettings FillerSettings();
    static std::string PathOf(char symbol);

    Dudi::CCell* At(int col, int row) const { return manager->GetCell(col, row); }
    // The grid as the fixture's letters; '?' for a kind without one.
    std::vector<std::string> Picture() const;
    // Screen position of a slot's centre.
    void Click(int col, int row, int clickCode = 1);
    // Updates until the predicate holds after an update; false when the cap came first.
    bool RunUntil(const std::function<bool()>& done, int maxUpdates = 5000);
    // Until the player may move again with every cell at rest.
    bool RunUntilPlayerWaits(int maxUpdates = 5000);
    // The same, or until the grid asks for the no-moves dialog.
    bool RunMove();
    void Step(int updates = 1);

    std::unique_ptr<Dudi::CCellManager> manager;
};

} // namespace board_testing
