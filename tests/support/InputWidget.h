// A widget that notes, in a journal, every input it receives, in its own coordinates.
#pragma once

#include "widgets/Widget.h"

#include <string>
#include <vector>

namespace testing_support
{

// Records each input callback as one journal string, in call order, so a test can compare the
// whole sequence with an expected list.
class InputWidget : public Dudi::Widget
{
public:
    // Holds a reference, so the journal must outlive the widget.
    explicit InputWidget(std::vector<std::string>& journal) : mJournal(journal) {}
    void MouseEnter() override { mJournal.push_back("enter"); }
    void MouseLeave() override { mJournal.push_back("leave"); }
    void MouseMove(int x, int y) override { Note("move", x, y); }
    void MouseDrag(int x, int y) override { Note("drag", x, y); }
    // Button events append their code after the position: a down at (3,4) with code 1 gives "down
    // 3,4 1".
    void MouseDown(int x, int y, int code) override { Note("down", x, y, code); }
    void MouseUp(int x, int y, int code) override { Note("up", x, y, code); }
    void MouseWheel(int delta) override { mJournal.push_back("wheel " + std::to_string(delta)); }
    void KeyDown(int key) override { mJournal.push_back("key down " + std::to_string(key)); }
    void KeyUp(int key) override { mJournal.push_back("key up " + std::to_string(key)); }
    // The character is written as its numeric code, so 'A' gives "char 65".
    void KeyChar(wchar_t c) override { mJournal.push_back("char " + std::to_string(int(c))); }
    void GotFocus() override
    {
        // The base handler runs before the entry is noted, so the widget's own focus handling is
        // kept.
        Widget::GotFocus();
        mJournal.push_back("got focus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        mJournal.push_back("lost focus");
    }
    void SysColorChanged() override { mJournal.push_back("colours"); }

private:
    void Note(const char* what, int x, int y)
    {
        mJournal.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void Note(const char* what, int x, int y, int code)
    {
        Note(what, x, y);
        // Extends the entry that the three-argument form has just pushed.
        mJournal.back() += " " + std::to_string(code);
    }
    std::vector<std::string>& mJournal;
};

} // namespace testing_support
