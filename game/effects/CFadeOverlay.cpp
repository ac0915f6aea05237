/*
 * Keeps the single fade overlay, made on first use, and rewrites its black pixels only when the
 * falling alpha has moved past the last fill.
 */
#include "CFadeOverlay.h"

#include "PixelHelpers.h"
#include "game/base/FloatHelpers.h"
#include "game/base/UIScale.h"

#include "graphics/DDImage.h"
#include "graphics/Graphics.h"

namespace Dudi
{

namespace
{

CFadeOverlay* gFadeOverlay = nullptr;

} // namespace

CFadeOverlay* CFadeOverlay::GetInstance()
{
    if (!gFadeOverlay)
        gFadeOverlay = new CFadeOverlay();
    return gFadeOverlay;
}

void CFadeOverlay::DestroyInstance()
{
    delete gFadeOverlay;
    gFadeOverlay = nullptr;
}

CFadeOverlay::CFadeOverlay() : mImage(std::make_unique<DDImage>())
{
    mImage->Create(2, 2);
    Fill(255);
}

CFadeOverlay::~CFadeOverlay() = default;

void CFadeOverlay::Fill(int alpha)
{
    FillImage(mImage.get(), uint8_t(alpha), 0, 0, 0);
    mFilledAlpha = alpha;
}

void CFadeOverlay::Restart()
{
    mAlpha = 255;
    Fill(255);
}

void CFadeOverlay::Update()
{
    mAlpha = Clamp(mAlpha - 2, 0, 255);
    // Alpha falls by 2 an update, so a fill happens at every step, but the last step from 1 to 0
    // moves by only 1. This line forces the fill at 0 so that Draw stops.
    if (mAlpha == 0 && mFilledAlpha != 0)
        Fill(0);
    // The pixels are rewritten only when the alpha has moved by more than 1.
    if (mFilledAlpha - mAlpha > 1)
        Fill(int(mAlpha));
}

void CFadeOverlay::Draw(Graphics* g)
{
    if (mFilledAlpha == 0)
        return;
    // The 1024 by 768 layout size times the UI scale.
    g->DrawImageStretched(mImage.get(), 0, 0, int(1024 * gUIScale), int(768 * gUIScale));
}

} // namespace Dudi
