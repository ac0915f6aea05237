// One command of a demo's command stream, decoded: the updates since the previous
// command, its kind (short or long, and the id of DemoCommand.h) and its payload. The
// recorder writes commands with these functions and playback and the listing tool read
// them with them, so the bit layout of every command lives here alone.
#pragma once

#include "DemoCommand.h"

#include "core/Buffer.h"

#include <cstdint>
#include <string>

namespace Dudi
{

struct DemoEvent
{
    int delta = 0; // updates since the previous command, 0..15
    bool isShort = false;
    int id = 0;

    // The payload; which fields a command uses follows its id.
    int x = 0;           // MouseMove, RelativeMouseMove (dx)
    int y = 0;           // MouseMove, RelativeMouseMove (dy)
    int button = 0;      // MouseButton: click code; MouseWheel: notches
    int key = 0;         // KeyDown, KeyUp, KeyChar (the character)
    int refreshRate = 0; // DisplayMode
    bool flag = false;   // Active, Minimized, MouseButton (down), KeyChar (16 bits),
                         // RegistryRead/RegistryWrite (success), FileExists, DisplayMode
                         // (windowed)
    uint32_t number = 0; // RegistryRead: value type; HttpResult: transfer id
    int result = 0;      // HttpResult
    std::string bytes;   // RegistryRead, DataSync, HttpResult (the content)

    // A long command with no payload, or whose payload the caller fills in.
    static DemoEvent Long(int id)
    {
        DemoEvent event;
        event.id = id;
        return event;
    }
    static DemoEvent Flag(int id, bool value)
    {
        DemoEvent event = Long(id);
        event.flag = value;
        return event;
    }
    static DemoEvent Key(int id, int key)
    {
        DemoEvent event = Long(id);
        event.key = key;
        return event;
    }
    // Characters are always recorded in 16 bits.
    static DemoEvent Character(wchar_t character)
    {
        DemoEvent event = Flag(DemoCommand::KeyChar, true);
        event.key = int(character) & 0xFFFF;
        return event;
    }
};

// The shortest command: a long one without payload. A stream with fewer bits left holds
// only the padding of its last byte.
constexpr int kShortestDemoCommandBits = 10;

// The bits of a command's header: the delta, the short flag and the id.
void WriteDemoHeader(Buffer& stream, int delta, bool isShort, int id);
// The payload of the event's command.
void WriteDemoPayload(Buffer& stream, const DemoEvent& event);
// The header and payload of the event.
void WriteDemoEvent(Buffer& stream, const DemoEvent& event);

// Reads the header at the read position into the event; false when fewer bits than the
// shortest command are left: the end of the stream (its last byte's padding never reads
// as a command).
bool ReadDemoHeader(Buffer& stream, DemoEvent& event);
// Reads the payload of the command whose header is in the event; false for an id that
// no command has, or a payload cut off by the end of the stream.
bool ReadDemoPayload(Buffer& stream, DemoEvent& event);

// The bits left to read in the stream.
int DemoBitsLeft(const Buffer& stream);

// The command's name and payload as one line of text, for listings and messages.
std::string DescribeDemoEvent(const DemoEvent& event);

} // namespace Dudi
