// The commands of a demo's command stream. Each is a 4-bit update delta, a short-command
// flag (1 bit) and the id (1 bit for a short command, 5 bits for a long one), then its
// payload. Long and short commands number their ids apart.
#pragma once

namespace Dudi
{

struct DemoCommand
{
    // Long commands.
    static constexpr int MouseMove = 0;
    static constexpr int Active = 1;
    static constexpr int Minimized = 2;
    static constexpr int KeyDown = 3;
    static constexpr int KeyUp = 4;
    static constexpr int KeyChar = 5;
    static constexpr int Close = 6;
    static constexpr int MouseEnter = 7;
    static constexpr int MouseLeave = 8;
    static constexpr int LoadingComplete = 9;
    static constexpr int RegistryRead = 11;
    static constexpr int RegistryWrite = 12;
    static constexpr int FileExists = 14;
    // Transfer number (32 bits), result (8 bits), body (a string; empty in progress).
    static constexpr int HttpResult = 17;
    static constexpr int DataSync = 18;
    static constexpr int MouseWheel = 21;
    static constexpr int DisplayMode = 23;
    // No payload: fills a gap of more than 15 updates, and ends a demo a crash saved.
    static constexpr int TimePadding = 31;

    // Short commands.
    static constexpr int RelativeMouseMove = 0;
    static constexpr int MouseButton = 1;

    static constexpr int kDeltaBits = 4;
    static constexpr int kMaxDelta = 15;
    static constexpr int kLongIdBits = 5;
    static constexpr int kShortIdBits = 1;
};

} // namespace Dudi
