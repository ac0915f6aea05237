// The caption of a won level: picture letters fly in one after another from below,
// settle with a springy bounce while they drift about their places, a fanfare plays
// with the fourth, and 4.5 seconds after the last one they all swim off the screen with
// trails. The board that shows it owns it; the trails belong to the board's particles.
#pragma once

#include "game/boards/BoardContext.h"

#include "core/Vector2.h"

#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class CParticleEmitter;
class CParticleManager;
class CWanderMotion;
class Graphics;
class Image;

class CWinCaption
{
public:
    CWinCaption(BoardContext& context, CParticleManager& particles,
                const std::vector<WinLetter>& letters);
    ~CWinCaption();
    CWinCaption(const CWinCaption&) = delete;
    CWinCaption& operator=(const CWinCaption&) = delete;

    void Update();
    void Draw(Graphics* g);

    struct Letter
    {
        Image* image = nullptr;
        Vector2 position;
        Vector2 target;
        Vector2 velocity;
        bool leaving = false;
        std::unique_ptr<CWanderMotion> wander;
        float alpha = 0;
        // Cleared by the particle manager when it deletes the emitter.
        CParticleEmitter* trail = nullptr;
        int bounces = 0;
        float lastVerticalSign = 0;
        bool stopped = false;
        Letter();
        ~Letter();
    };
    const std::vector<std::unique_ptr<Letter>>& GetLetters() const { return mLetters; }

private:
    void Release();
    void Step(Letter& letter);

    BoardContext& mContext;
    CParticleManager& mParticles;
    // Pictures still to fly in, with their room in the line; a missing picture keeps
    // its room and shows nothing.
    std::vector<std::pair<Image*, float>> mWaiting;
    std::vector<std::unique_ptr<Letter>> mLetters;
    float mTimer = 0;
    float mPlacedWidth = 0;
    float mStartX = 0;
};

} // namespace Dudi
