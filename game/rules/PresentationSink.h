// Where the rules send what the player sees and hears of them: sounds, particle bursts,
// fading copies of removed cells and cursor pictures. Rules tests record these; a run
// without a display drops them.
#pragma once

#include "core/Rect.h"

#include <string>

namespace Dudi
{

class Image;

// Where the picture of a particle burst comes from.
enum class ImageFrom
{
    Resource, // an id of the current resource manager
    File,     // a path through the game's image cache
};

class PresentationSink
{
public:
    virtual ~PresentationSink() = default;

    // A sound by resource id; cooldown in seconds during which the same id stays quiet.
    virtual void PlaySound(const std::string& id, float cooldown) = 0;
    // Starts or stops a looping sound by resource id.
    virtual void SetLoopingSound(const std::string& id, bool playing) = 0;
    // A particle burst from a definition file with its picture, at a logical point.
    virtual void StartEmitter(const std::string& particleFile, const std::string& image,
                              ImageFrom from, float x, float y) = 0;
    // A copy of a removed cell that swells and fades, centred at a logical point.
    virtual void AddEffect(Image* image, float x, float y, const Rect& source) = 0;
    // The arrow cursor's picture, by its name in the game's image cache.
    virtual void SetCursorImage(const std::string& name) = 0;
};

} // namespace Dudi
