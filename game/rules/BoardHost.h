// What the cell manager asks of the board it plays on: goals, shot charges, the armed
// tool, the dialogs and particles that belong to the board, and the few things of the
// screen the rules need (scale, pointer, images and how they are cut into cels, frame
// count). The match board
// implements it; tests use a fake.
#pragma once

#include <string>
#include <vector>

namespace Dudi
{

class Image;
class CCell;

// Combo levels of the end-of-move effect.
struct ComboThresholds
{
    float first = 2.0f;
    float second = 3.5f;
    float third = 5.0f;
};

// How a picture is cut into cels and paced, as the host reads it from the picture.
struct CelSheet
{
    int width = 0;
    int height = 0;
    int cols = 1;
    int rows = 1;
    // Updates per cel as the picture's animation data gives it; 0 without such data.
    int frameDelay = 0;
};

class BoardHost
{
public:
    virtual ~BoardHost() = default;

    // A cell is removed with or without credit for the side that moved; false when it
    // stays on the grid because only its lock broke.
    virtual bool CellDestroyed(CCell* cell, bool credit) = 0;
    // The cell is about to be deleted or to leave the grid: let go of every pointer to it.
    virtual void CellRemoved(CCell* cell) = 0;

    virtual bool PlayerGoalsReached() = 0;
    virtual bool AiGoalsReached() = 0;
    virtual bool PlayerNeedsKind(const std::string& kind) = 0;
    virtual bool AiNeedsKind(const std::string& kind) = 0;
    // Appends the opponent's goal kinds still short of their counts, in name order.
    virtual void AiGoalKindsLeft(std::vector<std::string>& kinds) = 0;
    virtual float GetOpponentOxygen() = 0;

    // 0 none, 1 single shot, 2 big shot, 3 line shot, 4 bomb shot.
    virtual int GetArmedTool() = 0;
    virtual void SetArmedTool(int tool) = 0;
    virtual void AddPlayerShotCharge(int runLength) = 0;
    virtual void AddAiShotCharge(int runLength) = 0;
    virtual void ClearPlayerShotCharge() = 0;
    virtual void ClearAiShotCharge() = 0;
    // The player's armed tool met only cells that stand up to every shot: it stays armed,
    // and the board tells the player why nothing happened.
    virtual void ShotRefused() = 0;
    virtual bool AiCanShoot() = 0;
    virtual int GetAiShotLevel() = 0;

    // Pauses play until the player confirms; the board then reshuffles the grid.
    virtual void ShowNoTurnsDialog() = 0;
    // The burst shown where an explosion took a cell.
    virtual void AddScatParticles(CCell* cell) = 0;
    virtual ComboThresholds GetComboThresholds() = 0;

    // Screen pixels per logical unit.
    virtual float GetUIScale() = 0;
    // The pointer's last position in screen pixels.
    virtual void GetMousePosition(int& x, int& y) = 0;
    // The board's own update count, which paces cel animations.
    virtual int GetUpdateCount() = 0;
    // Null when the resource is missing.
    virtual Image* GetResourceImage(const std::string& id) = 0;
    // The kind's left-right mirror of image, made once and shared by all its cells.
    virtual Image* GetMirroredImage(const std::string& kindName, Image* image) = 0;
    virtual CelSheet GetCelSheet(const Image& image) = 0;
};

} // namespace Dudi
