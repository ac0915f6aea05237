/*
 * Turns a box type's button bits into answers and labels, then gives the box. The desktop version
 * shows an SDL box, or only logs the box when the session has ended or no display was reached. The
 * headless version records the box and answers it from a queued script. GetMessageBoxes uses
 * installed boxes first and otherwise chooses between desktop and headless.
 */
#include "MessageBoxes.h"

#include "BoxText.h"
#include "CloseRequest.h"
#include "DebugOutput.h"
#include "Headless.h"
#include "MessageBoxCloser.h"
#include "platform/video/VideoStart.h"
#include "platform/window/WinCodes.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <atomic>

namespace platform
{

namespace
{
// Boxes installed by SetMessageBoxes; they are not owned, and null means the default choice.
std::atomic<MessageBoxes*> gInstalled{nullptr};

// The answers and labels match by index, and only the first count are used. The first entry is the
// Enter answer and the last is the Escape answer.
struct ButtonSet
{
    int answers[3];
    const char* labels[3];
    int count;
};

ButtonSet ButtonsFor(int type)
{
    using namespace BoxAnswer;
    // Only the button bits choose the set; any value not listed gives a single OK.
    switch (type & BoxType::ButtonsMask)
    {
    case BoxType::OkCancel:
        return {{Ok, Cancel}, {"OK", "Cancel"}, 2};
    case BoxType::AbortRetryIgnore:
        return {{Abort, Retry, Ignore}, {"Abort", "Retry", "Ignore"}, 3};
    case BoxType::YesNoCancel:
        return {{Yes, No, Cancel}, {"Yes", "No", "Cancel"}, 3};
    case BoxType::YesNo:
        return {{Yes, No}, {"Yes", "No"}, 2};
    case BoxType::RetryCancel:
        return {{Retry, Cancel}, {"Retry", "Cancel"}, 2};
    default:
        return {{Ok}, {"OK"}, 1};
    }
}

// What closing the box without a button answers, as Escape would.
int EscapeAnswer(const ButtonSet& set)
{
    // Examples: YesNoCancel gives Cancel, YesNo gives No, and a lone OK gives Ok. Every set has at
    // least one button, so the index is never negative.
    return set.answers[set.count - 1];
}
} // namespace

int DefaultAnswer(int type)
{
    return ButtonsFor(type).answers[0];
}

int DesktopMessageBoxes::Show(const std::string& text, const std::string& caption, int type,
                              const Window* owner)
{
    const ButtonSet set = ButtonsFor(type);
    // Nobody is left to answer once the session ends.
    if (SessionEnded())
    {
        DebugOutput("Message box not shown as the session ends: " + caption + ": " + text + "\n");
        return EscapeAnswer(set);
    }
    // With no display to show it on, the box is told on standard error, where a player
    // who started the program from a terminal reads it.
    if (!VideoFailure().empty())
    {
        DebugOutput(caption + ": " + text + "\n");
        return EscapeAnswer(set);
    }
    SDL_MessageBoxButtonData buttons[3];
    for (int i = 0; i < set.count; ++i)
    {
        // In YesNoCancel, both No and Cancel carry the Escape flag.
        buttons[i].flags = i == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
        if (set.answers[i] == BoxAnswer::Cancel || set.answers[i] == BoxAnswer::No)
            buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons[i].buttonid = set.answers[i];
        buttons[i].text = set.labels[i];
    }
    // Any icon other than error or warning shows as information.
    const int icon = type & BoxType::IconMask;
    SDL_MessageBoxData data{};
    data.window = owner ? SDL_GetWindowFromID(owner->Id()) : nullptr;
    data.flags = icon == BoxType::IconError     ? SDL_MESSAGEBOX_ERROR
                 : icon == BoxType::IconWarning ? SDL_MESSAGEBOX_WARNING
                                                : SDL_MESSAGEBOX_INFORMATION;
    data.title = caption.c_str();
    // The broken text is kept in a local so that data.message stays valid for the whole call.
    const std::string lines = BreakBoxText(text);
    data.message = lines.c_str();
    data.numbuttons = set.count;
    data.buttons = buttons;
    int answer = 0;
    // The closer must be made just before the box is shown; its constructor returns only once the
    // watching thread is running.
    MessageBoxCloser closer(caption, owner);
    const bool shown = SDL_ShowMessageBox(&data, &answer) == 0;
    // Finish is checked first, so a box closed at the session's end answers Escape even if SDL
    // reported a failure.
    if (closer.Finish())
    {
        DebugOutput("Message box closed as the session ends: " + caption + ": " + text + "\n");
        return EscapeAnswer(set);
    }
    if (!shown)
    {
        DebugOutput("Message box failed (" + std::string(SDL_GetError()) + "): " + caption + ": " +
                    text + "\n");
        // A failed box takes the first button's answer, not the Escape one.
        return DefaultAnswer(type);
    }
    // Closing the box without a button counts as its escape answer.
    return answer < 0 ? EscapeAnswer(set) : answer;
}

int HeadlessMessageBoxes::Show(const std::string& text, const std::string& caption, int type,
                               const Window* owner)
{
    int answer = DefaultAnswer(type);
    {
        std::lock_guard<std::mutex> guard(mLock);
        // The record and the script pop happen under one lock, so each scripted answer goes to
        // exactly one box, in order.
        mShown.push_back({text, caption, type, owner != nullptr});
        if (!mScript.empty())
        {
            answer = mScript.front();
            mScript.pop_front();
        }
    }
    DebugOutput("[message box] " + caption + ": " + text + " -> " + std::to_string(answer) + "\n");
    return answer;
}

void HeadlessMessageBoxes::Script(int answer)
{
    std::lock_guard<std::mutex> guard(mLock);
    mScript.push_back(answer);
}

std::vector<HeadlessMessageBoxes::Shown> HeadlessMessageBoxes::History() const
{
    std::lock_guard<std::mutex> guard(mLock);
    // Returns a copy, so the caller reads it without holding the lock.
    return mShown;
}

MessageBoxes& GetMessageBoxes()
{
    if (MessageBoxes* installed = gInstalled.load())
        return *installed;
    static DesktopMessageBoxes desktop;
    static HeadlessMessageBoxes headless;
    // IsHeadless is asked on every call, so the choice follows whichever video driver is named at
    // that moment.
    if (IsHeadless())
        return headless;
    return desktop;
}

void SetMessageBoxes(MessageBoxes* boxes)
{
    gInstalled.store(boxes);
}

} // namespace platform
