/*
 * Reads level positions from an XML file and joins each pair of neighbours with a cubic Bezier leg
 * whose control points share the pair's middle x, each at its own end's height, so every leg
 * leaves and arrives horizontally.
 */
#include "LevelTrail.h"

#include <tinyxml.h>

#include <cstddef>

namespace datagen
{

std::vector<TrailPoint> ReadLevelStops(const std::string& levelsFile)
{
    std::vector<TrailPoint> stops;
    TiXmlDocument document;
    if (!document.LoadFile(levelsFile.c_str()) || document.RootElement() == nullptr)
        return stops;
    for (const TiXmlElement* level = document.RootElement()->FirstChildElement("Level"); level;
         level = level->NextSiblingElement("Level"))
    {
        // An absent x or y stays 0.
        double x = 0, y = 0;
        level->QueryDoubleAttribute("x", &x);
        level->QueryDoubleAttribute("y", &y);
        stops.emplace_back(x, y);
    }
    return stops;
}

TrailPoint TrailLeg::At(double t) const
{
    const double u = 1 - t;
    // Bernstein weights summing to 1; at t = 0.5 they are 1/8, 3/8, 3/8, 1/8.
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * from.first + b * control1.first + c * control2.first + d * to.first,
            a * from.second + b * control1.second + c * control2.second + d * to.second};
}

std::vector<TrailLeg> LevelTrail(const std::vector<TrailPoint>& stops)
{
    std::vector<TrailLeg> legs;
    for (std::size_t i = 1; i < stops.size(); ++i)
    {
        const TrailPoint& a = stops[i - 1];
        const TrailPoint& b = stops[i];
        // Stops (0,0) and (10,4) give controls (5,0) and (5,4).
        const double middle = (a.first + b.first) / 2;
        legs.push_back({a, {middle, a.second}, {middle, b.second}, b});
    }
    return legs;
}

} // namespace datagen
