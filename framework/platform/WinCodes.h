// Numbers that the application code keeps from the Windows interfaces it was designed
// against. They cross the platform layer unchanged, so each is kept once, here.
#pragma once

#include <cstdint>

namespace platform
{

// Message box types: the low four bits choose the buttons, the next four the icon.
namespace BoxType
{
constexpr int Ok = 0x0;
constexpr int OkCancel = 0x1;
constexpr int AbortRetryIgnore = 0x2;
constexpr int YesNoCancel = 0x3;
constexpr int YesNo = 0x4;
constexpr int RetryCancel = 0x5;
constexpr int ButtonsMask = 0xF;
constexpr int IconError = 0x10;
constexpr int IconQuestion = 0x20;
constexpr int IconWarning = 0x30;
constexpr int IconInformation = 0x40;
constexpr int IconMask = 0xF0;
} // namespace BoxType

// Message box answers.
namespace BoxAnswer
{
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace BoxAnswer

// Types of settings values; they are recorded with the values and must not change.
namespace RegType
{
constexpr uint32_t Sz = 1;     // text, usually with its terminating zero
constexpr uint32_t Binary = 3; // raw bytes
constexpr uint32_t Dword = 4;  // 32-bit little-endian number
} // namespace RegType

// Window messages: what the desktop tells a window, as the window procedure numbers it.
namespace WindowMessage
{
constexpr uint32_t Create = 0x0001; // the window was made
constexpr uint32_t Move = 0x0003;   // lParam: the client area's new place, x low, y high
constexpr uint32_t Size = 0x0005;   // wParam: a SizeKind; lParam: client width low, height high
constexpr uint32_t Paint = 0x000F;  // the window must be drawn again
constexpr uint32_t Close = 0x0010;  // the user asked to close the window
constexpr uint32_t SysColorChange = 0x0015;
constexpr uint32_t ActivateApp = 0x001C; // wParam: 1 when the program became active, 0 when not
constexpr uint32_t DisplayChange = 0x007E;
constexpr uint32_t KeyDown = 0x0100; // wParam: the virtual key
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;       // wParam: a UTF-16 code unit
constexpr uint32_t SysKeyDown = 0x0104; // a key pressed while Alt is held (and Alt itself)
constexpr uint32_t SysKeyUp = 0x0105;
constexpr uint32_t SysChar = 0x0106; // a character typed while Alt is held
constexpr uint32_t Timer = 0x0113;   // wParam: the timer's id
// Mouse messages: lParam holds the client position, x in the low and y in the high
// signed 16 bits; wParam the MouseKey bits held.
constexpr uint32_t MouseMove = 0x0200;
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t LButtonUp = 0x0202;
constexpr uint32_t LButtonDblClk = 0x0203; // the second press of a double click
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t RButtonUp = 0x0205;
constexpr uint32_t RButtonDblClk = 0x0206;
constexpr uint32_t MButtonDown = 0x0207;
constexpr uint32_t MButtonUp = 0x0208;
constexpr uint32_t MButtonDblClk = 0x0209;
// wParam: the signed wheel distance in the high 16 bits (120 a notch), MouseKey bits in
// the low; lParam: the desktop position.
constexpr uint32_t MouseWheel = 0x020A;
// Messages registered by name take ids from here on; the program registers one, the
// notification a second copy sends to the running one.
constexpr uint32_t RegisteredFirst = 0xC000;
} // namespace WindowMessage

// wParam of WindowMessage::Size.
namespace SizeKind
{
constexpr uintptr_t Restored = 0;
constexpr uintptr_t Minimized = 1;
constexpr uintptr_t Maximized = 2;
} // namespace SizeKind

// wParam bits of the mouse messages: the buttons and keys held.
namespace MouseKey
{
constexpr uintptr_t LButton = 0x01;
constexpr uintptr_t RButton = 0x02;
constexpr uintptr_t Shift = 0x04;
constexpr uintptr_t Control = 0x08;
constexpr uintptr_t MButton = 0x10;
} // namespace MouseKey

// The wheel distance of one notch in WindowMessage::MouseWheel.
constexpr int kWheelDelta = 120;

// Virtual-key codes of the keyboard messages. Letters and digits are their upper-case
// characters ('A' 65 .. 'Z' 90, '0' 48 .. '9' 57); both Shift keys are Shift, and so on.
namespace VirtualKey
{
constexpr int Back = 0x08;
constexpr int Tab = 0x09;
constexpr int Return = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Menu = 0x12; // Alt
constexpr int Pause = 0x13;
constexpr int Capital = 0x14; // Caps Lock
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int Prior = 0x21; // Page Up
constexpr int Next = 0x22;  // Page Down
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Snapshot = 0x2C; // Print Screen
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;
constexpr int LeftWindows = 0x5B;
constexpr int RightWindows = 0x5C;
constexpr int Apps = 0x5D;    // the menu key
constexpr int Numpad0 = 0x60; // .. Numpad9 0x69
constexpr int Multiply = 0x6A;
constexpr int Add = 0x6B;
constexpr int Subtract = 0x6D;
constexpr int Decimal = 0x6E;
constexpr int Divide = 0x6F;
constexpr int F1 = 0x70; // .. F24 0x87
constexpr int F4 = 0x73;
constexpr int NumLock = 0x90;
constexpr int Scroll = 0x91;
// The punctuation keys, named by their place on a US keyboard.
constexpr int Semicolon = 0xBA;
constexpr int Plus = 0xBB; // the = and + key
constexpr int Comma = 0xBC;
constexpr int Minus = 0xBD;
constexpr int Period = 0xBE;
constexpr int Slash = 0xBF;
constexpr int Grave = 0xC0;
constexpr int LeftBracket = 0xDB;
constexpr int Backslash = 0xDC;
constexpr int RightBracket = 0xDD;
constexpr int Apostrophe = 0xDE;
constexpr int NonUsBackslash = 0xE2; // the extra key beside the left Shift
} // namespace VirtualKey

// Attribute bits of file search results.
namespace FileAttribute
{
constexpr uint32_t Directory = 0x10;
constexpr uint32_t Normal = 0x80; // a plain file with no other attribute
} // namespace FileAttribute

// Results of the display device and its surfaces, with the numbers the display code was
// written against: zero is success, every failure is negative, as its checks expect.
using HResult = int32_t;

namespace DisplayResult
{
// Display-driver results are 0x8876xxxx: facility 0x876 with the driver's own code.
constexpr HResult FromCode(uint32_t code)
{
    return static_cast<HResult>(0x88760000u | code);
}

constexpr HResult Ok = 0;
// Generic failure (E_FAIL).
constexpr HResult Generic = static_cast<HResult>(0x80004005u);
// The operation is not supported (E_NOTIMPL); also a monitor that reports no frequency.
constexpr HResult Unsupported = static_cast<HResult>(0x80004001u);
// An argument is invalid (E_INVALIDARG).
constexpr HResult InvalidParams = static_cast<HResult>(0x80070057u);
// System memory could not be allocated (E_OUTOFMEMORY).
constexpr HResult OutOfMemory = static_cast<HResult>(0x8007000Eu);
// The capability bits of a surface request contradict each other.
constexpr HResult InvalidCaps = FromCode(100);
// The display cannot show the requested mode.
constexpr HResult InvalidMode = FromCode(120);
// The pixel format is not one the operation can use.
constexpr HResult InvalidPixelFormat = FromCode(145);
// A rectangle lies outside its surface or is empty.
constexpr HResult InvalidRect = FromCode(150);
// A primary surface was asked for before any cooperative level was set.
constexpr HResult NoCooperativeLevelSet = FromCode(212);
// The surface has no source colour key (asked for, or needed by a keyed blit).
constexpr HResult NoColorKey = FromCode(215);
// The operation needs the exclusive full-screen cooperative level.
constexpr HResult NoExclusiveMode = FromCode(225);
// The surface has no attached surface of the kind asked for.
constexpr HResult NotFound = FromCode(255);
// There is not enough display memory left for a video-memory surface.
constexpr HResult OutOfVideoMemory = FromCode(380);
// The surface is locked: it cannot be blitted, flipped or locked again.
constexpr HResult SurfaceBusy = FromCode(430);
// The surface's memory was taken away; only Restore brings it back (without its pixels).
constexpr HResult SurfaceLost = FromCode(450);
// A surface dimension exceeds what the display can hold.
constexpr HResult TooBigHeight = FromCode(470);
constexpr HResult TooBigWidth = FromCode(490);
// The display hardware or its driver is not present.
constexpr HResult NoDirectDrawHw = FromCode(563);
// A second primary surface while one exists.
constexpr HResult PrimarySurfaceAlreadyExists = FromCode(564);
// Another application holds the display exclusively.
constexpr HResult ExclusiveModeAlreadySet = FromCode(581);
// Flip on a surface that is not a flipping primary.
constexpr HResult NotFlippable = FromCode(582);
// Unlock of a surface that is not locked.
constexpr HResult NotLocked = FromCode(584);
} // namespace DisplayResult

} // namespace platform
