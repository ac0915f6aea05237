// The level map reads at a glance: its trail leads from each level to the next without
// crossing or touching itself or running under another level's icon, and each state of a
// level (won with gold, with silver, open, locked) has an icon of its own colour.
#include "LevelTrail.h"

#include "resources/ImageLib.h"
#include "support/ScopedWorkingFolder.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using datagen::TrailPoint;

// The trail is 30 pixels wide and the icons 56.
constexpr double kTrailHalfWidth = 15;
constexpr double kIconRadius = 28;

struct Piece
{
    TrailPoint a, b;
    size_t leg;
    double start; // length of the trail before it
};

double Length(TrailPoint a, TrailPoint b)
{
    return std::hypot(b.first - a.first, b.second - a.second);
}

double PointToPiece(TrailPoint p, const Piece& s)
{
    const double dx = s.b.first - s.a.first, dy = s.b.second - s.a.second;
    const double squared = dx * dx + dy * dy;
    double t =
        squared > 0 ? ((p.first - s.a.first) * dx + (p.second - s.a.second) * dy) / squared : 0;
    t = std::clamp(t, 0.0, 1.0);
    return Length(p, {s.a.first + t * dx, s.a.second + t * dy});
}

double Cross(TrailPoint o, TrailPoint a, TrailPoint b)
{
    return (a.first - o.first) * (b.second - o.second) -
           (a.second - o.second) * (b.first - o.first);
}

double PieceToPiece(const Piece& p, const Piece& q)
{
    const double d1 = Cross(p.a, p.b, q.a), d2 = Cross(p.a, p.b, q.b);
    const double d3 = Cross(q.a, q.b, p.a), d4 = Cross(q.a, q.b, p.b);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return 0;
    return std::min(
        {PointToPiece(p.a, q), PointToPiece(p.b, q), PointToPiece(q.a, p), PointToPiece(q.b, p)});
}

// The trail as the painter draws it, in short straight pieces.
std::vector<Piece> TrailPieces(const std::vector<TrailPoint>& stops)
{
    constexpr int kSteps = 40;
    std::vector<Piece> pieces;
    double travelled = 0;
    const std::vector<datagen::TrailLeg> legs = datagen::LevelTrail(stops);
    for (size_t leg = 0; leg < legs.size(); ++leg)
    {
        TrailPoint from = legs[leg].from;
        for (int step = 1; step <= kSteps; ++step)
        {
            const TrailPoint to = legs[leg].At(double(step) / kSteps);
            pieces.push_back({from, to, leg, travelled});
            travelled += Length(from, to);
            from = to;
        }
    }
    return pieces;
}

class LevelMapArt : public testing::Test
{
protected:
    testing_support::ScopedWorkingFolder mWorking{DUDI_DATA_ROOT};
};

// Two places of the trail farther apart along it than a bend takes stand apart by the
// trail's width and some sand between, so it neither crosses nor brushes itself.
TEST_F(LevelMapArt, TheTrailNeverCrossesOrTouchesItself)
{
    const std::vector<TrailPoint> stops = datagen::ReadLevelStops("data/levels.xml");
    ASSERT_GE(stops.size(), 2u);
    const std::vector<Piece> pieces = TrailPieces(stops);
    const double apart = 2 * kTrailHalfWidth + 10;
    int crossings = 0;
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j)
        {
            const Piece& p = pieces[i];
            const Piece& q = pieces[j];
            if (q.start - (p.start + Length(p.a, p.b)) < 3 * apart)
                continue;
            const double distance = PieceToPiece(p, q);
            if (distance < apart && ++crossings <= 5)
            {
                ADD_FAILURE() << "the way to level " << p.leg + 2 << " and the way to level "
                              << q.leg + 2 << " come " << distance << " px close";
            }
        }
    EXPECT_EQ(crossings, 0);
}

// The way between two levels passes no other level's icon.
TEST_F(LevelMapArt, TheTrailRunsUnderNoOtherLevelsIcon)
{
    const std::vector<TrailPoint> stops = datagen::ReadLevelStops("data/levels.xml");
    ASSERT_GE(stops.size(), 2u);
    for (const Piece& piece : TrailPieces(stops))
        for (size_t k = 0; k < stops.size(); ++k)
        {
            if (k == piece.leg || k == piece.leg + 1)
                continue;
            EXPECT_GE(PointToPiece(stops[k], piece), kIconRadius + kTrailHalfWidth)
                << "the way from level " << piece.leg + 1 << " to level " << piece.leg + 2
                << " runs under level " << k + 1;
        }
}

struct MeanColour
{
    double r = 0, g = 0, b = 0;
};

// The mean colour of the icon's opaque pixels.
MeanColour Mean(const std::string& picture)
{
    MeanColour mean;
    const auto image = Dudi::ImageLib::GetImage(picture, false);
    if (!image)
        return mean;
    double weight = 0;
    for (int i = 0; i < image->GetWidth() * image->GetHeight(); ++i)
    {
        const uint32_t pixel = image->GetBits()[i];
        if ((pixel >> 24) < 128)
            continue;
        mean.r += (pixel >> 16) & 0xFF;
        mean.g += (pixel >> 8) & 0xFF;
        mean.b += pixel & 0xFF;
        weight += 1;
    }
    if (weight > 0)
    {
        mean.r /= weight;
        mean.g /= weight;
        mean.b /= weight;
    }
    return mean;
}

// Each state's icon differs from every other state's of its kind in its mean colour by a
// fifth of a channel's full scale or more: another colour, not another shade of one.
TEST_F(LevelMapArt, EachLevelStateHasAnIconOfItsOwnColour)
{
    const std::vector<std::vector<std::string>> kinds = {
        {"level_icon", "level_icon_gold", "level_icon_silver", "level_icon_unactive"},
        {"levelcompetition_icon", "levelcompetition_icon_gold", "level_icon_unactive"},
    };
    const double clearly = 255 / 5.0;
    for (const std::vector<std::string>& states : kinds)
        for (size_t i = 0; i < states.size(); ++i)
            for (size_t j = i + 1; j < states.size(); ++j)
            {
                ASSERT_TRUE(Dudi::ImageLib::GetImage("images/menu/map/" + states[i], false));
                const MeanColour a = Mean("images/menu/map/" + states[i]);
                const MeanColour b = Mean("images/menu/map/" + states[j]);
                const double distance =
                    std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                              (a.b - b.b) * (a.b - b.b));
                EXPECT_GE(distance, clearly) << states[i] << " and " << states[j];
            }
}

} // namespace
