#include "Clipboard.h"

#include <SDL.h>

namespace platform
{

bool SetClipboardText(const std::string& text)
{
    return SDL_SetClipboardText(text.c_str()) == 0;
}

} // namespace platform
