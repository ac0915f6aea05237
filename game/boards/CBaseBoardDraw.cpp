// The board base's presentation: the oxygen-gauge bubbles, flying cells and fading
// effects, the background pictures with their blurred copies, the overlay of flights,
// particles, dialogs and hints, the play timer and the bubble trail of the pointer.
#include "game/boards/CBaseBoard.h"
#include "game/boards/DrawHelpers.h"

#include "game/base/FloatHelpers.h"
#include "game/base/UIScale.h"
#include "game/effects/CFadeOverlay.h"
#include "game/effects/CSwimmer.h"
#include "game/effects/CWanderMotion.h"
#include "game/effects/PixelHelpers.h"
#include "game/particles/CParticleEmitter.h"
#include "game/particles/CParticleManager.h"
#include "game/profiles/CUserManager.h"
#include "game/text/TextLayout.h"

#include "app/DudiAppBase.h"
#include "core/AppDataFolder.h"
#include "core/FileHelpers.h"
#include "core/MersenneTwister.h"
#include "graphics/DDImage.h"
#include "graphics/DrawMode.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Transform.h"
#include "resources/ImageLib.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Dudi
{

namespace
{

// Shared by every board for the whole run: the bubbles of all gauges restart together,
// and only one jump of the pointer makes a bubble.
float gBubbleClock = 0;
// False until the first pointer move after ResetSharedMotion; that move only records its position,
// so it can never make a bubble itself.
bool gHavePreviousMouse = false;
// In logical units, i.e. screen pixels divided by gUIScale, as MouseMove stores it.
Point gPreviousMouse;

// Truncates both parts and pads the seconds to two digits: 125.7 gives minutes 2 and rest int(5.7)
// = 5, so the text is "2:05".
std::wstring MinutesAndSeconds(float seconds)
{
    const int minutes = int(seconds / 60);
    const int rest = int(seconds - float(minutes) * 60);
    wchar_t text[32];
    std::swprintf(text, 32, L"%d:%.2d", minutes, rest);
    return text;
}

// The score and oxygen labels: where they start, their baselines and their colour.
constexpr float kHudLabelX = 40;
// One baseline per label, in the order DrawHudLabels draws its two texts; DrawHudPlates draws one
// plate for each entry.
constexpr float kHudLabelBaselines[] = {420, 465};
const Color kHudLabelColor(0, 23, 165);

// The first cel of a sheet of cels, else the whole picture.
Rect FirstCel(Image* image)
{
    // A picture split into cels in either direction contributes only its top-left cel; a single
    // picture is used whole.
    if (image->mNumCols > 1 || image->mNumRows > 1)
        return Rect(0, 0, image->GetCelWidth(), image->GetCelHeight());
    return Rect(0, 0, image->mWidth, image->mHeight);
}

// The name of the cached blurred copy: the picture's file name only, so that a level
// file cannot point the write outside the cache folder.
std::string BlurCacheName(const std::string& path)
{
    // When the path has no separator, find_last_of returns npos and npos + 1 wraps to 0, so the
    // whole path is kept: "back.png" becomes "back.pngblured.png". A path ending in a separator
    // yields an empty name and no cached file.
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    if (name.empty() || name == "." || name == "..")
        return std::string();
    return name + "blured.png";
}

} // namespace

// Both globals are shared by every board, so this restarts the gauge bubbles' cycle and forgets
// the pointer, making the next move a fresh start.
void CBaseBoard::ResetSharedMotion()
{
    gBubbleClock = 0;
    gHavePreviousMouse = false;
}

// The image may be null. Only pictures that have a blur value and a found image get a blurred
// copy, and that copy can still be null; such pictures fall into Draw's last loop and are drawn
// sharp and slid instead.
void CBaseBoard::LoadBackground(const std::vector<BackgroundObject>& objects)
{
    for (const BackgroundObject& object : objects)
    {
        BoardPicture picture;
        picture.image = mContext.GetImage(object.image);
        picture.afterFish = object.afterFish;
        picture.x = object.x;
        picture.y = object.y;
        if (object.blur && picture.image != nullptr)
        {
            picture.blur = *object.blur;
            picture.blurred = BlurredCopy(object.image, picture.image, picture.blur);
        }
        mPictures.push_back(picture);
    }
}

// Looks up the context's store under the cache folder plus name first, so the file written on an
// earlier start is reused; only when that fails is a duplicate of the picture blurred.
Image* CBaseBoard::BlurredCopy(const std::string& path, Image* image, float radius)
{
    const std::string name = BlurCacheName(path);
    const std::string folder = GetAppDataFolder() + "cached/";
    if (!name.empty())
    {
        if (Image* cached = mContext.GetImage(folder + name))
            return cached;
    }
    // The blur reads pixels from the source, so only a memory-backed picture can be blurred; any
    // other picture gets no blurred copy.
    auto* source = dynamic_cast<MemoryImage*>(image);
    DudiAppBase* app = mContext.GetApp();
    if (source == nullptr || app == nullptr)
        return nullptr;
    DDImage* copy = app->DuplicateImage(image);
    if (copy == nullptr)
        return nullptr;
    // The radius is truncated: a blur of 2.7 blurs with radius 2.
    BlurImage(copy, source, int(radius));
    mContext.StoreImage(folder + name, copy);
    if (!name.empty() && HasAppDataFolder())
    {
        MkDir(folder);
        // A failed write only costs the next start another blur.
        ImageLib::Image lent;
        lent.mWidth = copy->mWidth;
        lent.mHeight = copy->mHeight;
        lent.mBits = copy->GetBits();
        ImageLib::WritePNGImage(folder + name, lent);
        // Detached before lent goes out of scope, so the pixels remain the copy's alone.
        lent.mBits = nullptr;
    }
    return copy;
}

void CBaseBoard::UpdateOxygenBubbles()
{
    if (mMouseInputLocked)
    {
        CUserManager* users = mContext.GetUserManager();
        if (users != nullptr && users->GetFlag("disable_tips") == 1)
            mMouseInputLocked = false;
    }
    // Each board's update advances the shared clock; at 0.01 per update, 800 updates pass before
    // every bubble restarts at the left edge.
    gBubbleClock += 0.01f;
    while (mOxygenBubbles.size() < 10)
    {
        auto bubble = std::make_unique<OxygenBubble>();
        bubble->x = -15;
        bubble->y = 20;
        bubble->speed = float(Rand(40u) + 30);
        bubble->x = -12;
        mOxygenBubbles.push_back(std::move(bubble));
    }
    for (const std::unique_ptr<OxygenBubble>& bubble : mOxygenBubbles)
    {
        bubble->x += bubble->speed / 100;
        bubble->wander->Update(0.03f);
    }
    if (gBubbleClock > 8)
    {
        for (const std::unique_ptr<OxygenBubble>& bubble : mOxygenBubbles)
        {
            bubble->x = -15;
            bubble->y = float(18 + Rand(4u));
            bubble->speed = float(Rand(40u) + 30);
        }
        gBubbleClock = 0;
    }
}

// Clips each bubble to the gauge's span 0..fill.mWidth. With a 16-wide picture (half 8) at b = 3,
// cut is 5: the source loses its left 5 columns, keeping 11, and b moves to 5.5 to centre the
// remaining part. A bubble is skipped once the cut exceeds what is left of it.
void CBaseBoard::DrawOxygenBubbles(Graphics* g, int x, int y, const Rect& fill)
{
    Image* image = mContext.GetResourceImage("IMAGE_BUBBLE_SMALL");
    if (image == nullptr)
        return;
    const float s = gUIScale;
    const int halfWidth = image->mWidth / 2;
    const int halfHeight = image->mHeight / 2;
    for (const std::unique_ptr<OxygenBubble>& bubble : mOxygenBubbles)
    {
        Rect source(0, 0, image->mWidth, image->mHeight);
        float b = bubble->x;
        if (b - float(halfWidth) < 0)
        {
            const float cut = std::fabs(b - float(halfWidth));
            if (float(source.mWidth) < cut)
                continue;
            source.mX += int(cut);
            source.mWidth -= int(cut);
            b += std::fabs(cut / 2);
        }
        if (float(fill.mWidth) < b + float(halfWidth))
        {
            const float cut = b + float(halfWidth) - float(fill.mWidth);
            if (float(source.mWidth) < cut)
                continue;
            source.mWidth -= int(cut);
            b -= cut / 2;
        }
        // Truncating the cuts to int can leave nothing to draw.
        if (source.mWidth <= 0)
            continue;
        Transform transform;
        transform.Scale(s, s);
        // The wander offset is multiplied by 5 so the bubble bobs visibly around its row.
        const float drawY =
            (float(halfHeight) + bubble->y + bubble->wander->GetOffset().y * 5) * s + float(y);
        g->DrawImagePartTransformF(image, transform, source, float(x) + b, drawY);
    }
}

// The picture id is the kind upper-cased after "IMAGE_CELL_": kind "shell" gives
// "IMAGE_CELL_SHELL". Each flight is heap-held through unique_ptr so that the address of its trail
// field, given to the emitter as holder, stays valid while the vector grows.
FlyingCell* CBaseBoard::LaunchFlyingCell(const Vector2& from, const Vector2& to,
                                         const std::string& kind)
{
    auto flight = std::make_unique<FlyingCell>();
    flight->x = from.x;
    flight->y = from.y;
    flight->targetX = to.x;
    flight->targetY = to.y;
    flight->kindName = kind;
    std::string id = "IMAGE_CELL_" + kind;
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    flight->image = mContext.GetResourceImage(id);
    flight->trail = AddEmitter("particles/trail.psi", mContext.GetResourceImage("IMAGE_TRAILS"),
                               from.x, from.y);
    if (flight->trail != nullptr)
        flight->trail->SetHolder(&flight->trail);
    mFlyingCells.push_back(std::move(flight));
    // The caller sets slow, counts and the completion fields through this pointer; it is valid
    // until the flight lands or ClearFlights runs.
    return mFlyingCells.back().get();
}

// Each trail is detached from its holder before the flights are freed, so the emitter never writes
// through a pointer into a deleted flight.
void CBaseBoard::ClearFlights()
{
    for (const std::unique_ptr<FlyingCell>& flight : mFlyingCells)
    {
        if (flight->trail != nullptr)
        {
            flight->trail->SetHolder(nullptr);
            flight->trail->Stop(false);
        }
    }
    mFlyingCells.clear();
}

// Per update: age +0.01, the downward pull fades to 0 within 100 updates, and after age 0.3 the
// speed rises by 15 (1.2 when slow) up to 1500. The step is speed / 100, 3 units at the start, so
// a flight lands once it is within one step of its target.
void CBaseBoard::UpdateFlyingCells()
{
    for (size_t i = 0; i < mFlyingCells.size();)
    {
        FlyingCell& flight = *mFlyingCells[i];
        flight.age += 0.01f;
        flight.downwardBias = Clamp(flight.downwardBias - 0.01f, 0, 1);
        const Vector2 delta(flight.targetX - flight.x, flight.targetY - flight.y);
        const float distance = std::hypot(delta.x, delta.y);
        if (flight.age > 0.3f)
            flight.speed = Clamp(flight.speed + (flight.slow ? 1.2f : 15.0f), 0, 1500);
        Vector2 direction = NormalizeVector2(delta);
        // The bias is added after normalising, so the icon curves downwards and its step is longer
        // than speed / 100 while the bias lasts.
        direction.y += flight.downwardBias;
        // The bias can push the cosine past 1 while the icon still dips.
        flight.angle = Approach(flight.angle, std::acos(Clamp(-direction.y, -1, 1)), 0.01f);
        if (distance <= flight.speed / 100)
        {
            if (flight.completionEffect)
            {
                AddEmitter("particles/complete_collect.psi",
                           mContext.GetResourceImage("IMAGE_COMLETE_COLLECT"), flight.completionX,
                           flight.completionY);
                mContext.PlaySound("SOUND_COMPLETE_COLLECT", 0);
            }
            if (flight.trail != nullptr)
            {
                flight.trail->SetHolder(nullptr);
                flight.trail->Stop(false);
            }
            // Taken out first: counting may end the level, which clears the list.
            std::unique_ptr<FlyingCell> arrived = std::move(mFlyingCells[i]);
            // After erasing, i is not advanced, so the element that slid into slot i is handled
            // next.
            mFlyingCells.erase(mFlyingCells.begin() + long(i));
            if (arrived->counts)
                CountCollected(arrived->kindName, arrived->targetX > 512);
            continue;
        }
        flight.x += direction.x * flight.speed / 100;
        flight.y += direction.y * flight.speed / 100;
        if (flight.trail != nullptr)
            flight.trail->MoveTo(flight.x, flight.y, false);
        ++i;
    }
}

// Each flight is drawn as four ghost copies set back along its heading, spread age * 20 apart.
// They shrink with age: the width reaches its 0.3 floor at age 0.7, the height at age 1.4. Alpha
// runs from 204 for the copy farthest back down to 51 for the nearest.
void CBaseBoard::DrawFlyingCells(Graphics* g)
{
    const float s = gUIScale;
    g->SetColorizeImages(true);
    for (const std::unique_ptr<FlyingCell>& flight : mFlyingCells)
    {
        if (flight->image == nullptr)
            continue;
        Transform transform;
        transform.Scale(s * Clamp(1 - flight->age, 0.3f, 1),
                        s * Clamp(1 - flight->age * 0.5f, 0.3f, 1));
        transform.RotateRad(flight->angle);
        const Rect source = FirstCel(flight->image);
        const float spread = flight->age * 100 / 5;
        const Vector2 back =
            NormalizeVector2(Vector2(flight->targetX - flight->x, flight->targetY - flight->y));
        for (int n = 4; n >= 1; --n)
        {
            g->SetColor(Color(255, 255, 255, n * 255 / 5));
            const float x = (flight->x - float(n) * spread * back.x) * s;
            const float y = (flight->y - float(n) * spread * back.y) * s;
            g->DrawImagePartTransformF(flight->image, transform, source, x, y);
        }
    }
    g->SetColorizeImages(false);
}

// Source chooses the part of the picture, so one cel of a sheet can fade on its own.
void CBaseBoard::AddEffect(Image* image, float x, float y, const Rect& source)
{
    BoardEffect effect;
    effect.image = image;
    effect.x = x;
    effect.y = y;
    effect.source = source;
    mEffects.push_back(effect);
}

// Each effect lives just over 0.7, about 70 updates, before it is dropped.
void CBaseBoard::UpdateEffects()
{
    for (BoardEffect& effect : mEffects)
        effect.age += 0.01f;
    mEffects.erase(std::remove_if(mEffects.begin(), mEffects.end(),
                                  [](const BoardEffect& effect) { return effect.age > 0.7f; }),
                   mEffects.end());
}

// f is both scale and alpha: it stays 1 until age 0.2, then falls, e.g. age 0.45 gives 1 - 0.25 *
// 1.133 / 0.7 ≈ 0.60, and about 0.19 at removal.
void CBaseBoard::DrawEffects(Graphics* g)
{
    const float s = gUIScale;
    g->SetColorizeImages(true);
    for (const BoardEffect& effect : mEffects)
    {
        if (effect.image == nullptr)
            continue;
        const float f =
            effect.age < 0.2f ? 1.0f : Clamp(1 - (effect.age - 0.2f) * 1.133f / 0.7f, 0, 1);
        if (f <= 0)
            continue;
        Transform transform;
        transform.Scale(s * f, s * f);
        g->SetColor(Color(255, 255, 255, int(f * 255)));
        g->DrawImagePartTransform(effect.image, transform, effect.source, effect.x * s,
                                  effect.y * s);
    }
    g->SetColorizeImages(false);
}

// Position and size are scaled to screen pixels and truncated to int.
void CBaseBoard::DrawPicture(Graphics* g, Image* image, float x, float y)
{
    const float s = gUIScale;
    DrawStretched(g, image, int(x * s), int(y * s), int(float(image->mWidth) * s),
                  int(float(image->mHeight) * s));
}

void CBaseBoard::PrewarmOnFirstDraw(Graphics* g)
{
    if (!mFirstDraw)
        return;
    mFirstDraw = false;
    mContext.PrewarmImages(g);
}

void CBaseBoard::DrawSwimmers(Graphics* g, bool layer)
{
    for (const std::unique_ptr<CSwimmer>& swimmer : mSwimmers)
    {
        if (swimmer->GetLayer() == layer && swimmer->IsMoving())
            swimmer->Draw(g);
    }
}

// Layers from back to front: blurred pictures behind the swimmers with their scene changes, the
// back swimmers, blurred afterFish pictures, the front swimmers, and the unblurred pictures, which
// slide away. Offset 0 shows only the blurred copy, 1024 only the sharp picture, and 512 a blurred
// alpha of 127 over the sharp one.
void CBaseBoard::Draw(Graphics* g)
{
    const float offset = mSlideOffset;
    auto drawBlurred = [this, g, offset](BoardPicture& picture)
    {
        // The slide's last step lands on 0 from a fraction above it: taken at 0 as well,
        // the alpha ends at 255, where the blurred picture needs no tint.
        picture.blurredAlpha = int(255 - offset * 255 / 1024);
        if (offset != 0)
            DrawPicture(g, picture.image, picture.x, picture.y);
        if (offset != 1024)
        {
            // White at full alpha changes nothing, and spares the renderer its tinting.
            const bool tint = picture.blurredAlpha != 255;
            g->SetColorizeImages(tint);
            g->SetColor(Color(255, 255, 255, picture.blurredAlpha));
            DrawPicture(g, picture.blurred, picture.x, picture.y);
            g->SetColorizeImages(false);
        }
    };
    // The scene changes while the board is all the way out; its clock is the drawing.
    auto drawChanged = [this, g, offset](BoardPicture& picture)
    {
        // Each drawn frame raises the alpha by 1, so the change is fully shown after 255 frames;
        // only then does mPictureChangeTime count, 0.01 per frame.
        if (picture.changed == nullptr || offset != 1024 || !mPictureChanging)
            return;
        picture.changedAlpha = Clamp(picture.changedAlpha + 1, 0, 255);
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, int(picture.changedAlpha)));
        DrawPicture(g, picture.changed, picture.x, picture.y);
        g->SetColorizeImages(false);
        if (picture.changedAlpha == 255)
            mPictureChangeTime += 0.01f;
    };
    for (BoardPicture& picture : mPictures)
    {
        if (picture.blurred != nullptr && !picture.afterFish)
        {
            drawBlurred(picture);
            drawChanged(picture);
        }
    }
    DrawSwimmers(g, true);
    for (BoardPicture& picture : mPictures)
    {
        // At offset 0 these pictures are skipped entirely: blurred afterFish pictures show only
        // while the board is sliding or out.
        if (picture.blurred != nullptr && picture.afterFish && offset != 0)
            drawBlurred(picture);
    }
    DrawSwimmers(g, false);
    for (const BoardPicture& picture : mPictures)
    {
        if (picture.blurred == nullptr && picture.image != nullptr)
        {
            // Unblurred pictures move towards the nearer screen edge by the slide's current
            // amount.
            const Point shift = GetSlideOffset(int(picture.x), int(picture.y));
            DrawPicture(g, picture.image, picture.x + float(shift.mX), picture.y + float(shift.mY));
        }
    }
}

// Drawn after the board's own content: flights, particles, the open dialogs, the hint boxes, and
// finally the fade overlay over all of them.
void CBaseBoard::DrawOverlay(Graphics* g)
{
    const float s = gUIScale;
    DrawFlyingCells(g);
    mParticles->Draw(g);
    mContext.DrawDialogs(g);
    Image* left = mContext.GetResourceImage("IMAGE_TIPS_BACK_LEFT");
    Image* centre = mContext.GetResourceImage("IMAGE_TIPS_BACK_CENTER");
    Image* right = mContext.GetResourceImage("IMAGE_TIPS_BACK_RIGHT");
    // The box is positioned in logical units and grows with the text width plus the padding; the
    // text is placed in screen pixels, which is why callers pass coordinates already multiplied by
    // s.
    auto hint =
        [&](int textId, float alpha, int boxPad, float boxX, float boxY, int textX, int textY)
    {
        const std::wstring text = mContext.GetText(textId);
        const int width = mHintFont != nullptr ? mHintFont->StringWidth(text) : 0;
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, int(alpha)));
        DrawTipBox(g, left, centre, right, width + boxPad, boxX, boxY);
        g->SetColorizeImages(false);
        g->SetFont(mHintFont);
        g->SetColor(Color(0, 0, 0, int(alpha)));
        g->DrawString(text, textX, textY);
        return width;
    };
    if (mHint1Alpha > 0)
    {
        const std::wstring text = mContext.GetText(1172);
        const int width = mHintFont != nullptr ? mHintFont->StringWidth(text) : 0;
        // Right-aligns the box near x 930 and the text near pixel 936 * s: with s = 1 and a
        // 200-wide text, the box starts at 730 and the text at 736.
        hint(1172, mHint1Alpha, 12, float(int(930 - float(width) / s)), 20,
             int(936 * s - float(width)), int(35 * s));
    }
    if (mHint2Alpha > 0)
        hint(1170, mHint2Alpha, 10, 210, 50, int(219 * s), int(65 * s));
    // Below the grid, beside the tools.
    if (mRefusedShotAlpha > 0)
        hint(1173, std::min(mRefusedShotAlpha, 255.0f), 10, 210, 700, int(219 * s), int(715 * s));
    // The return hint shows only while the board is slid all the way out and no scene change runs.
    // t centres the text in pixels: a 1024-wide board and a 300-wide text give t = 362.
    if (mSlideOffset == 1024 && !mPictureChanging)
    {
        const std::wstring text = mContext.GetText(1171);
        const int width = mHintFont != nullptr ? mHintFont->StringWidth(text) : 0;
        const int alpha = int(Clamp(mHint3Alpha, 0, 255));
        const int t = mWidth / 2 - width / 2;
        if (s == 1)
            hint(1171, float(alpha), 14, float(t), 740, int(10 * s + float(t)), int(755 * s));
        else
            hint(1171, float(alpha), 24, float(int(float(t) / s)), 740, int(10 * s + float(t)),
                 int(755 * s));
    }
    CFadeOverlay::GetInstance()->Draw(g);
}

// The time is centred on logical x 115 and slides left with the board; both medals share one spot,
// so their alphas decide which one shows, each with its time in yellow.
void CBaseBoard::DrawTimer(Graphics* g, bool withMedals)
{
    const float s = gUIScale;
    const float offset = mSlideOffset;
    g->SetFont(mHudFont);
    const std::wstring time = MinutesAndSeconds(mPlayTime);
    const int width = mHudFont != nullptr ? mHudFont->StringWidth(time) : 0;
    g->DrawString(time, int((115 - offset) * s) - width / 2, int(266 * s));
    if (!withMedals)
        return;
    g->SetColorizeImages(true);
    auto medal = [&](const char* id, float alpha, float seconds)
    {
        if (alpha <= 0)
            return;
        if (Image* image = mContext.GetResourceImage(id))
        {
            g->SetColor(Color(255, 255, 255, int(alpha)));
            DrawStretched(g, image, int((135 - offset) * s), int(160 * s),
                          int(float(image->mWidth) * s), int(float(image->mHeight) * s));
        }
        g->SetColor(Color(234, 226, 15, int(alpha)));
        g->DrawString(MinutesAndSeconds(seconds), int((143 - offset) * s), int(162 * s));
    };
    medal("IMAGE_GOLD_TIME", mGoldAlpha, mGoldTime);
    medal("IMAGE_SILVER_TIME", mSilverAlpha, mSilverTime);
    g->SetColorizeImages(false);
}

void CBaseBoard::DrawHudPlates(Graphics* g)
{
    Image* plate = mContext.GetResourceImage("IMAGE_HUD_PLATE");
    if (plate == nullptr)
        return;
    const float s = gUIScale;
    // The plate's picture begins 2 units above and to the left of its plate, and the plate
    // 10 units left of the label and 18 above its baseline.
    for (const float baseline : kHudLabelBaselines)
        DrawStretched(g, plate, int((kHudLabelX - 12 - mSlideOffset) * s),
                      int((baseline - 20) * s), int(float(plate->mWidth) * s),
                      int(float(plate->mHeight) * s));
}

// Both labels move left by the slide offset, matching the plates behind them.
void CBaseBoard::DrawHudLabels(Graphics* g)
{
    const float s = gUIScale;
    g->SetColor(kHudLabelColor);
    g->DrawString(mContext.GetText(1070), int((kHudLabelX - mSlideOffset) * s),
                  int(kHudLabelBaselines[0] * s));
    g->DrawString(mContext.GetText(1071), int((kHudLabelX - mSlideOffset) * s),
                  int(kHudLabelBaselines[1] * s));
}

// Makes the pointer's bubble trail while the board is slid all the way out. Moves made while it is
// not are never recorded, so the first move afterwards is measured from the last position seen
// while out.
void CBaseBoard::MouseMove(int x, int y)
{
    if (mSlideOffset != 1024 || mPictureChanging)
        return;
    const Point logical{int(float(x) / gUIScale), int(float(y) / gUIScale)};
    if (!gHavePreviousMouse)
    {
        gHavePreviousMouse = true;
        gPreviousMouse = logical;
    }
    // Distance is horizontal plus vertical in logical units: moving from (100, 100) to (110, 108)
    // gives 18, over 15, so a bubble appears.
    if (std::abs(logical.mX - gPreviousMouse.mX) + std::abs(logical.mY - gPreviousMouse.mY) > 15)
        AddEmitter("particles/bubble.psi", mContext.GetResourceImage("IMAGE_BUBBLE"),
                   float(logical.mX), float(logical.mY));
    gPreviousMouse = logical;
}

} // namespace Dudi
