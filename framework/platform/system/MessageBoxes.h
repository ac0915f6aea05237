// System message boxes. On a desktop they are SDL's boxes and block until answered, or
// until the session ends: the box then closes, or is not shown at all, and answers as
// Escape would; headless they are logged and answered from a script, and never block.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace platform
{

class Window;

class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // Text and caption in UTF-8; type and answer use the numbers of BoxType and
    // BoxAnswer (WinCodes.h). A box with an owner stays above it, also over a
    // full-screen window; only the primary thread may give one.
    virtual int Show(const std::string& text, const std::string& caption, int type,
                     const Window* owner) = 0;
    int Show(const std::string& text, const std::string& caption, int type)
    {
        return Show(text, caption, type, nullptr);
    }
};

// SDL's boxes; with no display reached (see VideoStart.h) the box is written to standard
// error instead and answered as Escape would.
class DesktopMessageBoxes : public MessageBoxes
{
public:
    using MessageBoxes::Show;
    int Show(const std::string& text, const std::string& caption, int type,
             const Window* owner) override;
};

class HeadlessMessageBoxes : public MessageBoxes
{
public:
    using MessageBoxes::Show;
    struct Shown
    {
        std::string text;
        std::string caption;
        int type;
        bool owned;
    };

    int Show(const std::string& text, const std::string& caption, int type,
             const Window* owner) override;
    // The next boxes take these answers in turn; unscripted boxes take their first button.
    void Script(int answer);
    std::vector<Shown> History() const;

private:
    mutable std::mutex mLock;
    std::deque<int> mScript;
    std::vector<Shown> mShown;
};

// The answer of the first button of a box type: what pressing Enter would give.
int DefaultAnswer(int type);

// The process-wide boxes: the desktop's, or the headless ones when IsHeadless().
MessageBoxes& GetMessageBoxes();
// Installs other boxes (not owned); null restores the default choice.
void SetMessageBoxes(MessageBoxes* boxes);

} // namespace platform
