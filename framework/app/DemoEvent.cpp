/*
 * Reads and writes single demo events as bit fields of a Buffer, and turns an event into one
 * readable line. An event is written as its header and then a payload whose layout depends on the
 * short flag and the id. Reading mirrors this in two calls, ReadDemoHeader and then
 * ReadDemoPayload, and the second must come after the first has filled the event's delta, isShort
 * and id. Each reader checks that the bits it is about to read are present and returns false when
 * they are not. DescribeDemoEvent shows the same fields as text.
 */
#include "DemoEvent.h"

#include "DemoCommand.h"

#include "core/StringFormat.h"

namespace Dudi
{

namespace
{
// No whole command is shorter than 10 bits: a long one with no payload takes 4 + 1 + 5, and a
// MouseButton takes 4 + 1 + 1 header bits plus 1 + 3 payload bits.
static_assert(kShortestDemoCommandBits == DemoCommand::kDeltaBits + 1 + DemoCommand::kLongIdBits);

// Field widths in bits; a 12-bit coordinate holds 0 to 4095, and a long value takes 32 bits.
constexpr int kCoordinateBits = 12;
constexpr int kRelativeBits = 6;
constexpr int kButtonBits = 3;
constexpr int kByteBits = 8;
constexpr int kCharBits = 16;
constexpr int kLongBits = 32;

// Writes the raw bytes after the bits already in the stream, with no length of their own, so each
// caller writes the count first.
void WriteBytes(Buffer& stream, const std::string& bytes)
{
    stream.WriteBytes(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
}

// count bytes into bytes; false when the stream holds fewer.
bool ReadBytes(Buffer& stream, uint32_t count, std::string& bytes)
{
    // The count is checked against the whole bytes left before anything is resized, so a corrupt
    // 32-bit count such as 0xFFFFFFFF fails instead of asking for that much memory.
    if (count > uint32_t(DemoBitsLeft(stream) / kByteBits))
        return false;
    bytes.resize(count);
    stream.ReadBytes(reinterpret_cast<uint8_t*>(&bytes[0]), int(count));
    return true;
}

bool ReadBit(Buffer& stream)
{
    return stream.ReadNumBits(1, false) != 0;
}

// A value of the given width; false (the event stays unread) when the stream holds fewer
// bits.
bool Enough(const Buffer& stream, int bits)
{
    return DemoBitsLeft(stream) >= bits;
}

// Reads the payload of a long command whose header is already in the event; false for an id with
// no layout here or when bits run out.
bool ReadLongPayload(Buffer& stream, DemoEvent& event)
{
    switch (event.id)
    {
    case DemoCommand::MouseMove:
        if (!Enough(stream, 2 * kCoordinateBits))
            return false;
        event.x = stream.ReadNumBits(kCoordinateBits, false);
        event.y = stream.ReadNumBits(kCoordinateBits, false);
        return true;
    case DemoCommand::Active:
    // These three carry one bit, while Minimized and DisplayMode spend a whole byte on their flag.
    case DemoCommand::FileExists:
    case DemoCommand::RegistryWrite:
        if (!Enough(stream, 1))
            return false;
        event.flag = ReadBit(stream);
        return true;
    case DemoCommand::Minimized:
        if (!Enough(stream, kByteBits))
            return false;
        event.flag = stream.ReadNumBits(kByteBits, false) != 0;
        return true;
    case DemoCommand::KeyDown:
    case DemoCommand::KeyUp:
        if (!Enough(stream, kByteBits))
            return false;
        event.key = stream.ReadNumBits(kByteBits, false);
        return true;
    case DemoCommand::KeyChar:
    {
        if (!Enough(stream, 1))
            return false;
        event.flag = ReadBit(stream);
        // The flag chooses the width, as WriteLongPayload writes it: 1 reads a 16-bit character, 0
        // an 8-bit one.
        const int bits = event.flag ? kCharBits : kByteBits;
        if (!Enough(stream, bits))
            return false;
        event.key = stream.ReadNumBits(bits, false);
        return true;
    }
    case DemoCommand::Close:
    case DemoCommand::MouseEnter:
    case DemoCommand::MouseLeave:
    case DemoCommand::LoadingComplete:
    case DemoCommand::TimePadding:
        return true;
    case DemoCommand::RegistryRead:
    {
        if (!Enough(stream, 1))
            return false;
        event.flag = ReadBit(stream);
        // A read that failed carries nothing more; one that succeeded carries a 32-bit number, a
        // 32-bit byte count and that many bytes.
        if (!event.flag)
            return true;
        if (!Enough(stream, 2 * kLongBits))
            return false;
        event.number = uint32_t(stream.ReadNumBits(kLongBits, false));
        const uint32_t count = uint32_t(stream.ReadNumBits(kLongBits, false));
        return ReadBytes(stream, count, event.bytes);
    }
    case DemoCommand::HttpResult:
    {
        if (!Enough(stream, kLongBits + kByteBits + 16))
            return false;
        event.number = uint32_t(stream.ReadNumBits(kLongBits, false));
        event.result = stream.ReadNumBits(kByteBits, false);
        // The 16 bits are read as signed, so 0x8000 and above come out negative.
        const int length = int16_t(stream.ReadNumBits(16, false));
        // A negative length reads as an empty text, as the buffer's own string reader has it.
        return ReadBytes(stream, uint32_t(length < 0 ? 0 : length), event.bytes);
    }
    case DemoCommand::DataSync:
    {
        if (!Enough(stream, kLongBits))
            return false;
        // DataSync is a 32-bit count followed by that many bytes.
        const uint32_t count = uint32_t(stream.ReadNumBits(kLongBits, false));
        return ReadBytes(stream, count, event.bytes);
    }
    case DemoCommand::MouseWheel:
        if (!Enough(stream, kByteBits))
            return false;
        event.button = stream.ReadNumBits(kByteBits, true);
        return true;
    case DemoCommand::DisplayMode:
        if (!Enough(stream, 2 * kByteBits))
            return false;
        event.flag = stream.ReadNumBits(kByteBits, false) != 0;
        event.refreshRate = stream.ReadNumBits(kByteBits, false);
        return true;
    // Ids 10, 13, 15, 16, 19, 20, 22 and 24 to 30 have no layout, so such an event cannot be read
    // and the stream cannot be followed past it.
    default:
        return false;
    }
}

// A short id has one bit, so any id other than RelativeMouseMove is MouseButton: a press bit and
// then a 3-bit button.
bool ReadShortPayload(Buffer& stream, DemoEvent& event)
{
    if (event.id == DemoCommand::RelativeMouseMove)
    {
        if (!Enough(stream, 2 * kRelativeBits))
            return false;
        event.x = stream.ReadNumBits(kRelativeBits, true);
        event.y = stream.ReadNumBits(kRelativeBits, true);
        return true;
    }
    if (!Enough(stream, 1 + kButtonBits))
        return false;
    event.flag = ReadBit(stream);
    event.button = stream.ReadNumBits(kButtonBits, true);
    return true;
}

// Must match ReadLongPayload for each id, since the reader finds where the next event starts only
// by consuming exactly these widths.
void WriteLongPayload(Buffer& stream, const DemoEvent& event)
{
    switch (event.id)
    {
    case DemoCommand::MouseMove:
        stream.WriteNumBits(event.x, kCoordinateBits);
        stream.WriteNumBits(event.y, kCoordinateBits);
        break;
    case DemoCommand::Active:
    case DemoCommand::FileExists:
    case DemoCommand::RegistryWrite:
        stream.WriteNumBits(event.flag ? 1 : 0, 1);
        break;
    case DemoCommand::Minimized:
        stream.WriteNumBits(event.flag ? 1 : 0, kByteBits);
        break;
    case DemoCommand::KeyDown:
    case DemoCommand::KeyUp:
        stream.WriteNumBits(event.key, kByteBits);
        break;
    case DemoCommand::KeyChar:
        stream.WriteNumBits(event.flag ? 1 : 0, 1);
        stream.WriteNumBits(event.key, event.flag ? kCharBits : kByteBits);
        break;
    case DemoCommand::RegistryRead:
        stream.WriteNumBits(event.flag ? 1 : 0, 1);
        if (!event.flag)
            break;
        stream.WriteNumBits(int(event.number), kLongBits);
        stream.WriteNumBits(int(event.bytes.size()), kLongBits);
        WriteBytes(stream, event.bytes);
        break;
    case DemoCommand::HttpResult:
        stream.WriteNumBits(int(event.number), kLongBits);
        stream.WriteNumBits(event.result, kByteBits);
        stream.WriteString(event.bytes);
        break;
    case DemoCommand::DataSync:
        stream.WriteNumBits(int(event.bytes.size()), kLongBits);
        WriteBytes(stream, event.bytes);
        break;
    case DemoCommand::MouseWheel:
        stream.WriteNumBits(event.button, kByteBits);
        break;
    case DemoCommand::DisplayMode:
        stream.WriteNumBits(event.flag ? 1 : 0, kByteBits);
        stream.WriteNumBits(event.refreshRate, kByteBits);
        break;
    default:
        // Close, MouseEnter, MouseLeave, LoadingComplete and TimePadding carry nothing.
        break;
    }
}

// The display name of each long id, or null for an id without a layout, which DescribeDemoEvent
// prints as unknown.
const char* LongName(int id)
{
    switch (id)
    {
    case DemoCommand::MouseMove:
        return "MouseMove";
    case DemoCommand::Active:
        return "Active";
    case DemoCommand::Minimized:
        return "Minimized";
    case DemoCommand::KeyDown:
        return "KeyDown";
    case DemoCommand::KeyUp:
        return "KeyUp";
    case DemoCommand::KeyChar:
        return "KeyChar";
    case DemoCommand::Close:
        return "Close";
    case DemoCommand::MouseEnter:
        return "MouseEnter";
    case DemoCommand::MouseLeave:
        return "MouseLeave";
    case DemoCommand::LoadingComplete:
        return "LoadingComplete";
    case DemoCommand::RegistryRead:
        return "RegistryRead";
    case DemoCommand::RegistryWrite:
        return "RegistryWrite";
    case DemoCommand::FileExists:
        return "FileExists";
    case DemoCommand::HttpResult:
        return "HttpResult";
    case DemoCommand::DataSync:
        return "DataSync";
    case DemoCommand::MouseWheel:
        return "MouseWheel";
    case DemoCommand::DisplayMode:
        return "DisplayMode";
    case DemoCommand::TimePadding:
        return "TimePadding";
    default:
        return nullptr;
    }
}

// Bytes as text when they are printable, otherwise in hexadecimal.
std::string ShowBytes(const std::string& bytes)
{
    // Printable means every byte lies from space to tilde and none is a double quote, so the
    // quoted form never holds a quote. For example "ab" prints as "ab" in quotes, and the bytes
    // 0x01 0x41 print as 0141. An empty string prints as two quotes.
    bool printable = true;
    for (const char c : bytes)
        printable = printable && c >= ' ' && c <= '~' && c != '"';
    if (printable)
        return "\"" + bytes + "\"";
    std::string hex;
    for (const char c : bytes)
        hex += StrFormat("%02x", unsigned(uint8_t(c)));
    return hex;
}
} // namespace

int DemoBitsLeft(const Buffer& stream)
{
    // Bits written but not yet read; 0 rather than negative when the read position is at or past
    // the end.
    return stream.mDataBitSize > stream.mReadBitPos ? stream.mDataBitSize - stream.mReadBitPos : 0;
}

// Writes delta in 4 bits, then the short flag, then the id in 1 or 5 bits. For example, a long
// KeyDown with delta 2 writes 2, then 0, then 3 in 5 bits: 10 bits in all.
void WriteDemoHeader(Buffer& stream, int delta, bool isShort, int id)
{
    stream.WriteNumBits(delta, DemoCommand::kDeltaBits);
    stream.WriteNumBits(isShort ? 1 : 0, 1);
    stream.WriteNumBits(id, isShort ? DemoCommand::kShortIdBits : DemoCommand::kLongIdBits);
}

void WriteDemoEvent(Buffer& stream, const DemoEvent& event)
{
    WriteDemoHeader(stream, event.delta, event.isShort, event.id);
    WriteDemoPayload(stream, event);
}

// The short layouts are written here directly, and only long ids go through the switch in
// WriteLongPayload.
void WriteDemoPayload(Buffer& stream, const DemoEvent& event)
{
    if (!event.isShort)
    {
        WriteLongPayload(stream, event);
    }
    else if (event.id == DemoCommand::RelativeMouseMove)
    {
        stream.WriteNumBits(event.x, kRelativeBits);
        stream.WriteNumBits(event.y, kRelativeBits);
    }
    else
    {
        stream.WriteNumBits(event.flag ? 1 : 0, 1);
        stream.WriteNumBits(event.button, kButtonBits);
    }
}

bool ReadDemoHeader(Buffer& stream, DemoEvent& event)
{
    // Fails before reading anything when fewer than 10 bits remain, which leaves both the stream
    // and the event untouched.
    if (DemoBitsLeft(stream) < kShortestDemoCommandBits)
        return false;
    // Clearing first means the fields a payload does not set hold defaults rather than the values
    // of a previous event.
    event = DemoEvent();
    event.delta = stream.ReadNumBits(DemoCommand::kDeltaBits, false);
    event.isShort = stream.ReadNumBits(1, false) != 0;
    event.id = stream.ReadNumBits(
        event.isShort ? DemoCommand::kShortIdBits : DemoCommand::kLongIdBits, false);
    return true;
}

// Call only after ReadDemoHeader has succeeded on the same event.
bool ReadDemoPayload(Buffer& stream, DemoEvent& event)
{
    return event.isShort ? ReadShortPayload(stream, event) : ReadLongPayload(stream, event);
}

std::string DescribeDemoEvent(const DemoEvent& event)
{
    // Short commands print a signed relative move, such as "RelativeMouseMove +3,-1", or the
    // button state and number.
    if (event.isShort)
    {
        if (event.id == DemoCommand::RelativeMouseMove)
            return StrFormat("RelativeMouseMove %+d,%+d", event.x, event.y);
        return StrFormat("MouseButton %s %d", event.flag ? "down" : "up", event.button);
    }
    const char* name = LongName(event.id);
    if (!name)
        return StrFormat("unknown command %d", event.id);
    std::string text = name;
    switch (event.id)
    {
    case DemoCommand::MouseMove:
        text += StrFormat(" %d,%d", event.x, event.y);
        break;
    case DemoCommand::Active:
    case DemoCommand::Minimized:
    case DemoCommand::FileExists:
    case DemoCommand::RegistryWrite:
        text += event.flag ? " 1" : " 0";
        break;
    case DemoCommand::KeyDown:
    case DemoCommand::KeyUp:
        text += StrFormat(" 0x%02x", event.key);
        break;
    case DemoCommand::KeyChar:
        // The flag tells whether the character was stored in 16 bits; an 8-bit one is marked, as
        // in "KeyChar U+0041 (8 bits)".
        text += StrFormat(" U+%04X%s", event.key, event.flag ? "" : " (8 bits)");
        break;
    case DemoCommand::RegistryRead:
        // A failed registry read prints as " 0"; a successful one shows its number as the type,
        // followed by the bytes through ShowBytes.
        text += event.flag ? StrFormat(" 1 type %u ", event.number) + ShowBytes(event.bytes)
                           : std::string(" 0");
        break;
    case DemoCommand::HttpResult:
        text += StrFormat(" transfer %u result %d ", event.number, event.result) +
                ShowBytes(event.bytes);
        break;
    case DemoCommand::DataSync:
        text += StrFormat(" %d bytes ", int(event.bytes.size())) + ShowBytes(event.bytes);
        break;
    case DemoCommand::MouseWheel:
        text += StrFormat(" %+d", event.button);
        break;
    case DemoCommand::DisplayMode:
        text += StrFormat(" %s %d Hz", event.flag ? "windowed" : "full screen", event.refreshRate);
        break;
    // Commands without a payload print their name alone.
    default:
        break;
    }
    return text;
}

} // namespace Dudi
