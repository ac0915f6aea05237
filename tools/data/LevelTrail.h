// The level map's trail: from each stop to the next a curve that leaves the one and
// reaches the other level, so that every stretch starts and ends flat. The map's painter
// draws it, and the data test follows it to check that it never crosses itself.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace datagen
{

using TrailPoint = std::pair<double, double>;

// One stretch between two neighbouring stops, as a cubic Bezier curve.
struct TrailLeg
{
    TrailPoint from;
    TrailPoint control1;
    TrailPoint control2;
    TrailPoint to;

    // The point at t in 0..1 along the stretch.
    TrailPoint At(double t) const;
};

// The level stops of a "levels.xml", in file order; none when it cannot be read.
std::vector<TrailPoint> ReadLevelStops(const std::string& levelsFile);

// The stretches through the stops in their order; none for fewer than two stops.
std::vector<TrailLeg> LevelTrail(const std::vector<TrailPoint>& stops);

} // namespace datagen
