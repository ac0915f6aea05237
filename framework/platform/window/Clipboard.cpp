#include "Clipboard.h"

#include <SDL.h>

namespace platform
{

bool SetClipboardText(const std::string& text)
{
    return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string GetClipboardText()
{
    // SDL answers an empty string, never null, when it has nothing; the copy is ours to free.
    char* text = SDL_GetClipboardText();
    if (!text)
        return std::string();
    std::string result(text);
    SDL_free(text);
    return result;
}

} // namespace platform
