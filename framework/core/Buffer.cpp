/*
 * Stores bits in a byte vector with separate read and write positions; each write extends the
 * valid bit count to the write position, and reads stop at the end of the array, yielding zero
 * bits there.
 */
#include "Buffer.h"

#include <algorithm>

namespace Dudi
{

void Buffer::Clear()
{
    mData.clear();
    mDataBitSize = 0;
    mReadBitPos = 0;
    mWriteBitPos = 0;
}

void Buffer::SeekFront()
{
    mReadBitPos = 0;
}

// The valid size becomes exactly count bytes, even when earlier writes reached further.
void Buffer::SetData(const uint8_t* data, int count)
{
    mData.assign(data, data + count);
    mDataBitSize = count * 8;
}

void Buffer::NoteWritten()
{
    // Keeps the larger of the loaded size and the write position, so writes after SetData never
    // shrink the valid bits.
    mDataBitSize = std::max(mDataBitSize, mWriteBitPos);
}

// Writes always go into the last byte of the data, starting a new one on each byte
// boundary. That is where the write position points while the data came only from
// writes; after SetData it keeps writes from landing inside the loaded bytes.
void Buffer::WriteNumBits(int value, int bitCount)
{
    const uint32_t bits = uint32_t(value);
    // Bit i of the value lands at bit shift of the last byte; bits past 32 go in as zeros. Writing
    // 5 in 3 bits from position 0 makes the byte 0x05 and the position 3.
    for (int i = 0; i < bitCount; ++i)
    {
        const int shift = mWriteBitPos % 8;
        if (shift == 0 || mData.empty())
            mData.push_back(0);
        if (i < 32 && ((bits >> i) & 1) != 0)
            mData.back() = uint8_t(mData.back() | (1u << shift));
        ++mWriteBitPos;
    }
    NoteWritten();
}

void Buffer::WriteByte(uint8_t value)
{
    const int shift = mWriteBitPos % 8;
    if (shift == 0)
    {
        mData.push_back(value);
    }
    else
    {
        // Unaligned, the low 8 - shift bits of the value fill the top of the last byte and the
        // rest start a new one: at shift 3, 0xFF ORs 0xF8 into it and appends 0x07.
        if (mData.empty())
            mData.push_back(0);
        mData.back() = uint8_t(mData.back() | (value << shift));
        mData.push_back(uint8_t(value >> (8 - shift)));
    }
    mWriteBitPos += 8;
    NoteWritten();
}

void Buffer::WriteBoolean(bool value)
{
    WriteByte(value ? 1 : 0);
}

void Buffer::WriteShort(int16_t value)
{
    const uint16_t bits = uint16_t(value);
    WriteByte(uint8_t(bits));
    WriteByte(uint8_t(bits >> 8));
}

void Buffer::WriteLong(int32_t value)
{
    const uint32_t bits = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        WriteByte(uint8_t(bits >> shift));
}

void Buffer::WriteString(const std::string& text)
{
    // Only as many bytes as the length read back will ask for, so that the values
    // written after the string are where a reader looks for them.
    const int length = int(std::min<size_t>(text.size(), kMaxStringLength));
    WriteShort(int16_t(length));
    WriteBytes(reinterpret_cast<const uint8_t*>(text.data()), length);
}

void Buffer::WriteBytes(const uint8_t* data, int count)
{
    for (int i = 0; i < count; ++i)
        WriteByte(data[i]);
}

int Buffer::ReadNumBits(int bitCount, bool signExtend)
{
    uint32_t result = 0;
    bool lastBit = false;
    for (int i = 0; i < bitCount; ++i)
    {
        const size_t index = size_t(mReadBitPos / 8);
        if (index >= mData.size())
            break;
        lastBit = ((mData[index] >> (mReadBitPos % 8)) & 1) != 0;
        if (lastBit && i < 32)
            result |= 1u << i;
        ++mReadBitPos;
    }
    // Sign extension copies the last bit read upwards: 0b101 read as 3 bits gives -3.
    if (signExtend && lastBit && bitCount < 32)
        result |= ~0u << bitCount;
    return int(result);
}

uint8_t Buffer::ReadByte()
{
    // Also checks the following byte when the position is unaligned; past the end it gives 0 and
    // leaves the position where it was.
    if (size_t((mReadBitPos + 7) / 8) >= mData.size())
        return 0;
    const size_t index = size_t(mReadBitPos / 8);
    const int shift = mReadBitPos % 8;
    uint8_t result = mData[index];
    if (shift != 0)
        result = uint8_t((mData[index] >> shift) | (mData[index + 1] << (8 - shift)));
    mReadBitPos += 8;
    return result;
}

bool Buffer::ReadBoolean()
{
    return ReadByte() != 0;
}

int16_t Buffer::ReadShort()
{
    const uint16_t low = ReadByte();
    const uint16_t high = ReadByte();
    return int16_t(low | (high << 8));
}

int32_t Buffer::ReadLong()
{
    uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8)
        bits |= uint32_t(ReadByte()) << shift;
    return int32_t(bits);
}

std::string Buffer::ReadString()
{
    // A negative length reads as an empty string.
    const int length = ReadShort();
    std::string text;
    for (int i = 0; i < length; ++i)
        text += char(ReadByte());
    return text;
}

void Buffer::ReadBytes(uint8_t* destination, int count)
{
    for (int i = 0; i < count; ++i)
        destination[i] = ReadByte();
}

const uint8_t* Buffer::GetDataPtr() const
{
    return mData.empty() ? nullptr : mData.data();
}

int Buffer::GetDataLen() const
{
    // Rounds up to whole bytes: 11 valid bits take 2.
    return (mDataBitSize + 7) / 8;
}

bool Buffer::AtEnd() const
{
    return mReadBitPos >= mDataBitSize;
}

} // namespace Dudi
