/*
 * Shows a blocking SDL error message box whose button ids are the buttons' indexes.
 */
#include "CrashWindow.h"

#include <SDL.h>

namespace platform
{

int ShowCrashWindow(const std::string& title, const std::string& text,
                    const std::vector<std::string>& buttons)
{
    const int last = int(buttons.size()) - 1;
    std::vector<SDL_MessageBoxButtonData> data(buttons.size());
    for (int i = 0; i <= last; ++i)
    {
        data[size_t(i)].buttonid = i;
        data[size_t(i)].text = buttons[size_t(i)].c_str();
        // Escape presses the last button, so dismissing by key answers like a failed box.
        data[size_t(i)].flags = i == last ? SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT : 0;
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_ERROR;
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = int(data.size());
    box.buttons = data.data();
    int pressed = -1;
    // A box that failed, or closed with no button (pressed stays -1), answers as the last button;
    // with no buttons that is -1.
    if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0)
        return last;
    return pressed;
}

} // namespace platform
