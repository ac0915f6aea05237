/*
 * Animates a won level's caption letters. The constructor queues each picture with its width and
 * centres the line. Update releases one queued letter whenever mTimer passes 0.2 and steps every
 * placed letter, and Draw paints them. Release resets mTimer, so it can only pass 4.5 after the
 * queue is empty; the first letter stepped then sets it to 4.9, which sends every other letter off
 * in that same update. Trails added on leaving are handed back to the particle manager by the
 * destructor.
 */
#include "game/boards/CWinCaption.h"

#include "game/boards/BoardContext.h"

#include "game/base/FloatHelpers.h"
#include "game/base/UIScale.h"
#include "game/effects/CWanderMotion.h"
#include "game/particles/CParticleEmitter.h"
#include "game/particles/CParticleManager.h"
#include "game/particles/ParticleFile.h"

#include "core/MersenneTwister.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Transform.h"

#include <cmath>

namespace Dudi
{

CWinCaption::Letter::Letter() : wander(std::make_unique<CWanderMotion>()) {}
CWinCaption::Letter::~Letter() = default;

CWinCaption::CWinCaption(BoardContext& context, CParticleManager& particles,
                         const std::vector<WinLetter>& letters)
    : mContext(context), mParticles(particles)
{
    float sum = 0;
    for (const WinLetter& letter : letters)
    {
        mWaiting.emplace_back(mContext.GetImage(letter.image), letter.width);
        sum += letter.width;
    }
    // Centres the line on the 1024-wide layout: widths 100, 120 and 80 sum to 300, so the first
    // letter starts at 362.
    mStartX = 512 - sum / 2;
}

CWinCaption::~CWinCaption()
{
    // Each trail's holder is cleared before removal, so the manager keeps no pointer into a letter
    // that is about to be freed.
    for (const std::unique_ptr<Letter>& letter : mLetters)
    {
        if (letter->trail != nullptr)
        {
            letter->trail->SetHolder(nullptr);
            mParticles.RemoveEmitter(letter->trail);
        }
    }
}

void CWinCaption::Release()
{
    mTimer = 0;
    auto letter = std::make_unique<Letter>();
    const auto [image, width] = mWaiting.front();
    mWaiting.erase(mWaiting.begin());
    const float x = mStartX + mPlacedWidth;
    letter->image = image;
    // Starts 15 left of its slot and below the line; the target raises the picture's top by its
    // height over 350, so every letter's bottom rests on y 350.
    letter->position = Vector2(x - 15, 500);
    letter->target = Vector2(x, 350 - float(image != nullptr ? image->mHeight : 0));
    mPlacedWidth += width;
    mLetters.push_back(std::move(letter));
    if (mLetters.size() == 4)
        mContext.PlaySound("SOUND_LEVEL_WIN", 0);
}

void CWinCaption::Update()
{
    mTimer += 0.01f;
    if (mTimer > 0.2f && !mWaiting.empty())
        Release();
    for (auto it = mLetters.rbegin(); it != mLetters.rend(); ++it)
        Step(**it);
}

void CWinCaption::Step(Letter& letter)
{
    const Vector2 delta = letter.target - letter.position;
    const float distance = std::hypot(delta.x, delta.y);
    Vector2 direction = NormalizeVector2(delta);
    letter.wander->Update(0.01f);
    letter.alpha = Clamp(letter.alpha + (letter.leaving ? -2.5f : 2.5f), 0, 255);
    float pull = 7;
    // After two vertical overshoots, a letter still moving vertically toward its target is pushed
    // upward with a weak pull instead, and counts as stopped once it is within 1 unit of the
    // target.
    if (letter.bounces >= 2 && !letter.leaving)
    {
        if (letter.velocity.y * direction.y > 0)
        {
            direction.y = -1;
            pull = 1;
            if (distance < 1)
                letter.stopped = true;
        }
    }
    if (letter.stopped && !letter.leaving)
        letter.velocity = Vector2(0, 0);
    else
        letter.velocity = letter.velocity * 0.97f + direction * (pull * 0.03f);
    if (mTimer > 4.5f && !letter.leaving)
    {
        const float y = Rand(10u) > 5 ? -150.0f : 850.0f;
        letter.target = Vector2(float(Rand(1024u)), y);
        const ParticleDef& def = mContext.GetParticleDef("particles/trail.psi");
        letter.trail = mParticles.AddEmitter(def.mParams, mContext.GetResourceImage("IMAGE_TRAILS"),
                                             letter.position.x, letter.position.y);
        if (letter.trail != nullptr)
        {
            letter.trail->mAdditive = def.mAdditive;
            letter.trail->SetHolder(&letter.trail);
        }
        letter.leaving = true;
        mTimer = 4.9f;
    }
    // A sign change in the vertical direction to the target means the letter has passed it; the
    // first step, with a stored sign of 0, never counts.
    if (letter.lastVerticalSign * direction.y < 0)
        ++letter.bounces;
    letter.position = letter.position + letter.velocity;
    letter.lastVerticalSign = direction.y;
    if (letter.trail != nullptr)
        letter.trail->MoveTo(letter.position.x, letter.position.y, false);
}

void CWinCaption::Draw(Graphics* g)
{
    const float s = gUIScale;
    g->SetColorizeImages(true);
    for (const std::unique_ptr<Letter>& letter : mLetters)
    {
        if (letter->image == nullptr)
            continue;
        const Vector2 wander = letter->wander->GetOffset();
        g->SetColor(Color(255, 255, 255, int(letter->alpha)));
        Transform transform;
        transform.Scale(s, s);
        g->DrawImageTransformF(
            letter->image, transform,
            (letter->position.x + 1.5f * wander.x + float(letter->image->mWidth / 2)) * s,
            (letter->position.y + 1.5f * wander.y + float(letter->image->mHeight / 2)) * s);
    }
    g->SetColorizeImages(false);
}

} // namespace Dudi
