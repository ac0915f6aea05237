// A board without a match grid (the pairs and puzzle boards): no cell manager ever asks
// it about goals, the opponent or reshuffles, so it answers that there are none. Its
// pieces (the pairs grid, the puzzle's pieces) ask it through PieceHost, which names the
// sounds and the screen scale just as the base board does; they are settled here once,
// as the base board's, so that neither board has to choose between its two bases.
#pragma once

#include "game/boards/CBaseBoard.h"

#include <string>
#include <vector>

namespace Dudi
{

template <class PieceHost>
class CGridlessBoard : public CBaseBoard, public PieceHost
{
public:
    using CBaseBoard::CBaseBoard;

    CCellManager* GetCellManager() override { return nullptr; }
    // The statistics dialog's OK: back to the level map.
    void ResultsConfirmed() override
    {
        LeaveBoard();
        mContext.GoSelectLevel();
    }
    bool PlayerGoalsReached() override { return false; }
    bool AiGoalsReached() override { return false; }
    bool PlayerNeedsKind(const std::string& /*kind*/) override { return false; }
    bool AiNeedsKind(const std::string& /*kind*/) override { return false; }
    void AiGoalKindsLeft(std::vector<std::string>& /*kinds*/) override {}
    float GetOpponentOxygen() override { return 0; }
    void ShowNoTurnsDialog() override {}
    void AddScatParticles(CCell* /*cell*/) override {}

    void PlaySound(const std::string& id, float cooldown) override
    {
        CBaseBoard::PlaySound(id, cooldown);
    }
    float GetUIScale() override { return CBaseBoard::GetUIScale(); }
};

} // namespace Dudi
