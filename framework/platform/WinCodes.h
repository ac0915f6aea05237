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

} // namespace platform
