#include "game/base/UIScale.h"
#include "game/particles/CParticleEmitter.h"

#include "ParticleWriter.h"
#include "graphics/Graphics.h"
#include "graphics/ImageTestSupport.h"
#include "graphics/MemoryImage.h"
#include "raster/SWTriTable.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using namespace Dudi;

constexpr uint32_t kBlack = 0xFF000000u;

std::unique_ptr<MemoryImage> Filled(int width, int height, uint32_t argb)
{
    auto image = std::make_unique<MemoryImage>(nullptr);
    imagetest::FillWith(*image, width, height, argb);
    return image;
}

// The pixels of the image that differ from black, and the box around them.
struct Coverage
{
    explicit Coverage(MemoryImage& image)
    {
        const uint32_t* bits = image.GetBits();
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (bits[size_t(y) * size_t(image.GetWidth()) + size_t(x)] != kBlack)
                {
                    ++count;
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x + 1);
                    bottom = std::max(bottom, y + 1);
                }
    }
    int count = 0;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

class ParticleDrawTest : public testing::Test
{
protected:
    ParticleDrawTest() : mSprite(Filled(8, 8, 0xFFFFFFFFu)), mScreen(Filled(128, 128, kBlack))
    {
        // Rotated and scaled images are drawn by the triangle rasteriser.
        SWTri_InitTable();
        CParticleEmitter first(ParticleParams(), nullptr);
        SeedParticleRandom(4242);
    }
    ~ParticleDrawTest() override { gUIScale = 1.0f; }

    // One red particle of the size, still, near (40, 50).
    ParticleParams OneParticle(float size)
    {
        ParticleParams p;
        p.mRate = 100;
        p.mEmitterLife = -1;
        p.mLifeMin = p.mLifeMax = 10;
        p.mSizeStart = p.mSizeEnd = size;
        p.mStartColor[0] = p.mEndColor[0] = 1;
        p.mStartColor[3] = p.mEndColor[3] = 1;
        return p;
    }

    uint32_t At(int x, int y) { return mScreen->GetBits()[size_t(y) * 128 + size_t(x)]; }

    std::unique_ptr<MemoryImage> mSprite;
    std::unique_ptr<MemoryImage> mScreen;
};

TEST_F(ParticleDrawTest, ANormalParticleCoversItsScaledImageAroundItsPosition)
{
    CParticleEmitter emitter(OneParticle(2), mSprite.get());
    emitter.StartAt(40, 50);
    emitter.Update(0.01f);
    ASSERT_EQ(emitter.GetLiveCount(), 1);
    const CParticleEmitter::Particle& p = emitter.GetParticle(0);
    Graphics g(mScreen.get());
    g.SetColor(Color(1, 2, 3, 4));
    emitter.Draw(&g);
    // A 16 x 16 square centred on the particle, give or take its edge pixels.
    const Coverage covered(*mScreen);
    EXPECT_GE(covered.count, 14 * 14);
    EXPECT_LE(covered.count, 18 * 18);
    EXPECT_NEAR(covered.left, p.x - 8, 1.01);
    EXPECT_NEAR(covered.right, p.x + 8, 1.01);
    EXPECT_NEAR(covered.top, p.y - 8, 1.01);
    EXPECT_NEAR(covered.bottom, p.y + 8, 1.01);
    // The white image tinted red (the rasteriser's full channel comes out at 254 or 255).
    const uint32_t centre = At(int(p.x), int(p.y));
    EXPECT_EQ(centre & 0xFFFFu, 0u);
    EXPECT_GE(centre >> 16 & 0xFF, 0xFEu);
    // The context is left as it was found.
    EXPECT_EQ(g.GetColor().mRed, 1);
    EXPECT_EQ(g.GetColor().mAlpha, 4);
    EXPECT_FALSE(g.GetColorizeImages());
    EXPECT_EQ(g.GetDrawMode(), DRAWMODE_NORMAL);
}

// In software, additive particles are stretched into the exact box of their size, the
// layout scale applied to position and size. (How a memory image blends a stretch is
// its own affair; the box is the emitter's.)
TEST_F(ParticleDrawTest, AnAdditiveParticleFillsItsStretchedBox)
{
    for (const float scale : {1.0f, 0.5f})
    {
        gUIScale = scale;
        mScreen = Filled(128, 128, kBlack);
        CParticleEmitter emitter(OneParticle(1.5f), mSprite.get());
        emitter.mAdditive = true;
        emitter.mOffsetX = 10;
        emitter.StartAt(40, 50);
        emitter.Update(0.01f);
        ASSERT_EQ(emitter.GetLiveCount(), 1);
        const CParticleEmitter::Particle& p = emitter.GetParticle(0);
        Graphics g(mScreen.get());
        g.SetDrawMode(DRAWMODE_ADDITIVE);
        emitter.Draw(&g);
        const int left = int((p.x + 10 - 6) * scale);
        const int top = int((p.y - 6) * scale);
        const int size = int(12 * scale);
        const Coverage covered(*mScreen);
        EXPECT_EQ(covered.count, size * size) << scale;
        EXPECT_EQ(covered.left, left) << scale;
        EXPECT_EQ(covered.top, top) << scale;
        EXPECT_EQ(g.GetDrawMode(), DRAWMODE_ADDITIVE) << scale;
    }
}

TEST_F(ParticleDrawTest, NoImageDrawsNothingAndAClipPolygonKeepsOnlyWhatItEncloses)
{
    CParticleEmitter bare(OneParticle(1), nullptr);
    bare.StartAt(40, 50);
    bare.Update(0.01f);
    Graphics g(mScreen.get());
    bare.Draw(&g);
    EXPECT_EQ(Coverage(*mScreen).count, 0);

    testing_support::TempFolder folder;
    ParticleDescription d;
    d.rate = 100;
    d.emitterLife = -1;
    d.particleLife = {10, 10};
    d.startColour = d.endColour = {1, 1, 1, 1};
    d.startPosition = std::make_pair(40.0f, 50.0f);
    // Around the particle, and in the wrong half of the screen.
    d.clipPolygon = {{20, 30}, {60, 30}, {60, 70}, {20, 70}};
    const std::string around = folder.Write("around.psi", EncodeParticleFile(d));
    d.clipPolygon = {{70, 0}, {128, 0}, {128, 128}, {70, 128}};
    const std::string beside = folder.Write("beside.psi", EncodeParticleFile(d));
    // A polygon of two points is no polygon: it clips nothing.
    d.clipPolygon = {{70, 0}, {128, 0}};
    const std::string line = folder.Write("line.psi", EncodeParticleFile(d));
    for (const auto& [path, drawn] :
         {std::make_pair(around, true), std::make_pair(beside, false), std::make_pair(line, true)})
    {
        mScreen = Filled(128, 128, kBlack);
        Graphics screen(mScreen.get());
        CParticleEmitter emitter(path, mSprite.get(), 0, true);
        emitter.Start();
        emitter.Update(0.01f);
        ASSERT_EQ(emitter.GetLiveCount(), 1) << path;
        emitter.Draw(&screen);
        EXPECT_EQ(Coverage(*mScreen).count > 0, drawn) << path;
        EXPECT_EQ(emitter.mClipPolygon.size(), path == line ? 2u : 4u)
            << "the closing point goes after the draw";
    }
}

} // namespace
