// A board for the rules to play on in tests: it answers with set values and records
// what the cell manager tells it. Removing a cell works as on the match board in the
// two ways the rules rely on: a locked cell only loses its lock, and a clicked bearer of
// coins turns cells of its kind into coins.
#pragma once

#include "game/rules/BoardHost.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Dudi
{
class CCellManager;
}

namespace board_testing
{

struct Removal
{
    std::string name;
    bool credit;
    int col;
    int row;
};

class FakeBoardHost : public Dudi::BoardHost
{
public:
    bool CellDestroyed(Dudi::CCell* cell, bool credit) override;
    void CellRemoved(Dudi::CCell* cell) override { removedCells.push_back(cell); }
    bool PlayerGoalsReached() override { return playerGoalsReached; }
    bool AiGoalsReached() override { return aiGoalsReached; }
    bool PlayerNeedsKind(const std::string& kind) override { return playerNeeds.count(kind) != 0; }
    bool AiNeedsKind(const std::string& kind) override { return aiNeeds.count(kind) != 0; }
    void AiGoalKindsLeft(std::vector<std::string>& kinds) override;
    float GetOpponentOxygen() override { return opponentOxygen; }
    int GetArmedTool() override { return armedTool; }
    void SetArmedTool(int tool) override { armedTool = tool; }
    void AddPlayerShotCharge(int runLength) override { playerCharges.push_back(runLength); }
    void AddAiShotCharge(int runLength) override { aiCharges.push_back(runLength); }
    void ClearPlayerShotCharge() override { ++playerChargeClears; }
    void ClearAiShotCharge() override { ++aiChargeClears; }
    void ShotRefused() override { ++shotsRefused; }
    bool AiCanShoot() override { return aiCanShoot; }
    int GetAiShotLevel() override { return aiShotLevel; }
    void ShowNoTurnsDialog() override { ++noTurnsDialogs; }
    void AddScatParticles(Dudi::CCell*) override { ++scatParticles; }
    Dudi::ComboThresholds GetComboThresholds() override { return Dudi::ComboThresholds(); }
    float GetUIScale() override { return scale; }
    void GetMousePosition(int& x, int& y) override;
    int GetUpdateCount() override { return updateCount; }
    Dudi::Image* GetResourceImage(const std::string& id) override;
    Dudi::Image* GetMirroredImage(const std::string& kindName, Dudi::Image* image) override;
    // Read from the picture as the match board reads it.
    Dudi::CelSheet GetCelSheet(const Dudi::Image& image) override;

    // The names of the removed cells that were credited (or not), in order.
    std::vector<std::string> Destroyed(bool credit = true) const;

    Dudi::CCellManager* manager = nullptr;
    std::vector<Removal> destroyed;
    std::vector<std::string> locksBroken;
    std::vector<Dudi::CCell*> removedCells;
    std::vector<int> playerCharges;
    std::vector<int> aiCharges;
    int playerChargeClears = 0;
    int aiChargeClears = 0;
    int shotsRefused = 0;
    int noTurnsDialogs = 0;
    int scatParticles = 0;
    int armedTool = 0;
    bool playerGoalsReached = false;
    bool aiGoalsReached = false;
    std::set<std::string> playerNeeds;
    std::set<std::string> aiNeeds;
    std::vector<std::string> aiKindsLeft;
    float opponentOxygen = 100;
    bool aiCanShoot = false;
    int aiShotLevel = 0;
    float scale = 1;
    int mouseX = 0;
    int mouseY = 0;
    int updateCount = 0;
    std::map<std::string, Dudi::Image*> images;
    std::map<std::string, Dudi::Image*> mirroredImages;
};

} // namespace board_testing
