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

// Window messages.
namespace WindowMessage
{
// Messages registered by name take ids from here on; the program registers one, the
// notification a second copy sends to the running one.
constexpr uint32_t RegisteredFirst = 0xC000;
} // namespace WindowMessage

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
