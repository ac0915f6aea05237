// A widget that writes every call it receives into a shared log, one line per call,
// headed by its name, with mouse positions in its own coordinates: "a down 5,7 0/1" is a
// left press (button 0, one click) at (5, 7) of widget a. Tests compare the log with
// the calls they expect; hooks let a test act from inside an update or a draw.
#pragma once

#include "widgets/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_support
{

using WidgetLog = std::vector<std::string>;

class RecordingWidget : public Dudi::Widget
{
public:
    RecordingWidget(std::string name, WidgetLog& log) : mName(std::move(name)), mLog(log) {}

    void Update() override
    {
        Widget::Update();
        Note("update");
        if (onUpdate)
            onUpdate();
    }
    void UpdateF(float fraction) override { Note("updatef " + std::to_string(fraction)); }
    void Draw(Dudi::Graphics* g) override
    {
        Note("draw");
        if (onDraw)
            onDraw(g);
        if (overlayPriority >= 0)
            DeferOverlay(overlayPriority);
    }
    void DrawOverlayWithPriority(Dudi::Graphics* g, int priority) override
    {
        Note("overlay " + std::to_string(priority));
        if (onOverlay)
            onOverlay(g);
    }
    void OrderInManagerChanged() override { Note("reordered"); }
    void SysColorChanged() override { Note("colours"); }
    void GotFocus() override
    {
        Widget::GotFocus();
        Note("got focus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        Note("lost focus");
    }
    void KeyDown(int key) override
    {
        Note("key down " + std::to_string(key));
        Widget::KeyDown(key);
    }
    void KeyUp(int key) override { Note("key up " + std::to_string(key)); }
    void KeyChar(wchar_t character) override { Note("char " + std::to_string(int(character))); }
    void MouseEnter() override { Note("enter"); }
    void MouseLeave() override { Note("leave"); }
    void MouseMove(int x, int y) override { Note("move", x, y); }
    void MouseDrag(int x, int y) override { Note("drag", x, y); }
    void MouseDownButton(int x, int y, int button, int clicks) override
    {
        Note("down", x, y, button, clicks);
    }
    void MouseUpButton(int x, int y, int button, int clicks) override
    {
        Note("up", x, y, button, clicks);
    }
    // Every release also arrives here first; counted rather than logged, so that logs
    // show each release once.
    void MouseUpAnyButton(int, int) override { ++anyButtonUps; }
    void MouseWheel(int delta) override { Note("wheel " + std::to_string(delta)); }

    const std::string mName;
    std::function<void()> onUpdate;
    std::function<void(Dudi::Graphics*)> onDraw;
    std::function<void(Dudi::Graphics*)> onOverlay;
    // Asks for an overlay of this priority from every draw; none when negative.
    int overlayPriority = -1;
    int anyButtonUps = 0;

private:
    void Note(const std::string& what) { mLog.push_back(mName + " " + what); }
    void Note(const std::string& what, int x, int y)
    {
        Note(what + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void Note(const std::string& what, int x, int y, int button, int clicks)
    {
        Note(what + " " + std::to_string(x) + "," + std::to_string(y) + " " +
             std::to_string(button) + "/" + std::to_string(clicks));
    }

    WidgetLog& mLog;
};

} // namespace testing_support
