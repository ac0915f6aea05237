#include "Headless.h"

#include <SDL.h>

namespace platform
{

void UseHeadlessDrivers()
{
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

std::string NamedVideoDriver()
{
    // SDL answers with the variable of the same name unless a hint overrides it.
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return driver ? driver : "";
}

bool IsHeadless()
{
    const std::string driver = NamedVideoDriver();
    return driver == "dummy" || driver == "offscreen";
}

} // namespace platform
