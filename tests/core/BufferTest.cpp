/*
 * Tests Buffer as a bit stream: values are packed least significant bit first, and multi-byte
 * values lowest byte first, with separate read and write bit positions. Reads past the data give
 * zeros and leave the read position alone. Strings carry a 16-bit length and are cut at 32767
 * characters, and SetData swaps the bytes but keeps the positions. Several tests repeat at
 * unaligned offsets so that values straddle bytes.
 */
#include "core/Buffer.h"

#include <gtest/gtest.h>

namespace
{

using Dudi::Buffer;
using Bytes = std::vector<uint8_t>;

// An empty buffer gives a null pointer, which becomes an empty vector rather than a range.
Bytes DataOf(const Buffer& buffer)
{
    const uint8_t* data = buffer.GetDataPtr();
    return data ? Bytes(data, data + buffer.GetDataLen()) : Bytes();
}

TEST(Buffer, BitsGoLeastSignificantFirst)
{
    Buffer buffer;
    buffer.WriteNumBits(5, 3);
    buffer.WriteNumBits(1, 1);
    // 5 in three bits is 101 and the next bit is 1, so the byte is 1101, 0x0D, with four bits in
    // use.
    EXPECT_EQ(DataOf(buffer), Bytes({0x0D}));
    EXPECT_EQ(buffer.mDataBitSize, 4);
    EXPECT_EQ(buffer.GetDataLen(), 1);

    Buffer unaligned;
    unaligned.WriteNumBits(1, 1);
    unaligned.WriteByte(0xFF);
    // The lone bit fills bit 0, seven bits of 0xFF fill the rest of the first byte, and its last
    // bit spills into the second.
    EXPECT_EQ(DataOf(unaligned), Bytes({0xFF, 0x01}));
    EXPECT_EQ(unaligned.mDataBitSize, 9);
    EXPECT_EQ(unaligned.ReadNumBits(1, false), 1);
    EXPECT_EQ(unaligned.ReadByte(), 0xFF);
}

TEST(Buffer, MultiByteValuesGoLowestByteFirst)
{
    Buffer buffer;
    buffer.WriteLong(1);
    buffer.WriteLong(258);
    buffer.WriteLong(-2);
    buffer.WriteShort(-2);
    buffer.WriteShort(0x1234);
    buffer.WriteBoolean(true);
    buffer.WriteBoolean(false);
    // 258 is 0x0102, giving 2, 1, 0, 0; -2 is FE followed by FF bytes; each boolean takes a whole
    // byte.
    EXPECT_EQ(DataOf(buffer), Bytes({1, 0, 0, 0, 2, 1, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF,
                                     0x34, 0x12, 1, 0}));
    EXPECT_EQ(buffer.ReadLong(), 1);
    EXPECT_EQ(buffer.ReadLong(), 258);
    EXPECT_EQ(buffer.ReadLong(), -2);
    EXPECT_EQ(buffer.ReadShort(), -2);
    EXPECT_EQ(buffer.ReadShort(), 0x1234);
    EXPECT_TRUE(buffer.ReadBoolean());
    EXPECT_FALSE(buffer.ReadBoolean());
    EXPECT_TRUE(buffer.AtEnd());
}

TEST(Buffer, WriteByteMatchesEightSingleBitsAtEveryOffset)
{
    for (int offset = 0; offset < 8; ++offset)
    {
        Buffer bytes;
        Buffer bits;
        // The 0x55 prefix of offset bits shifts everything after it, so each offset from 0 to 7
        // tests a different straddle.
        bytes.WriteNumBits(0x55, offset);
        bits.WriteNumBits(0x55, offset);
        for (int value : {0xA5, 0xFF, 0x00, 0x81})
        {
            bytes.WriteByte(uint8_t(value));
            bits.WriteNumBits(value, 8);
        }
        EXPECT_EQ(DataOf(bytes), DataOf(bits)) << offset;
        EXPECT_EQ(bytes.mWriteBitPos, bits.mWriteBitPos);
        bytes.ReadNumBits(offset, false);
        EXPECT_EQ(bytes.ReadByte(), 0xA5) << offset;
        EXPECT_EQ(bytes.ReadNumBits(8, false), 0xFF) << offset;
    }
}

TEST(Buffer, SignExtensionFollowsTheLastBitRead)
{
    struct Case
    {
        int value;
        int bits;
        bool extend;
        int read;
    };
    // The sign comes from the top bit of those read: 101 in three bits is -3 extended and 5 plain;
    // a zero-bit read gives 0.
    const Case cases[] = {
        {0b101, 3, true, -3},
        {0b001, 3, true, 1},
        {0b101, 3, false, 5},
        {0x7FFF, 16, true, 0x7FFF},
        {0x8000, 16, true, -32768},
        {-1, 32, true, -1},
        {0, 0, true, 0},
    };
    for (const Case& c : cases)
    {
        Buffer buffer;
        buffer.WriteNumBits(c.value, c.bits);
        EXPECT_EQ(buffer.ReadNumBits(c.bits, c.extend), c.read) << c.value << "/" << c.bits;
    }
}

TEST(Buffer, ReadingPastTheEndGivesZeros)
{
    Buffer empty;
    EXPECT_EQ(empty.GetDataPtr(), nullptr);
    EXPECT_TRUE(empty.AtEnd());
    // A read that does not fit leaves the read position where it was.
    EXPECT_EQ(empty.ReadByte(), 0);
    EXPECT_EQ(empty.mReadBitPos, 0);
    EXPECT_EQ(empty.ReadLong(), 0);
    EXPECT_FALSE(empty.ReadBoolean());
    EXPECT_EQ(empty.ReadString(), "");
    EXPECT_EQ(empty.ReadNumBits(5, true), 0);

    // An unaligned byte needs the byte after it; single bits can still be read.
    Buffer two;
    const uint8_t bytes[] = {0x00, 0xB6};
    two.SetData(bytes, 2);
    two.ReadNumBits(9, false);
    // After nine bits, a byte would need bits 9 to 16 of a 16-bit buffer, so it reads 0 and the
    // position stays at 9; the seven bits left, 0xB6 shifted right by one, can still be read.
    EXPECT_EQ(two.ReadByte(), 0);
    EXPECT_EQ(two.mReadBitPos, 9);
    EXPECT_EQ(two.ReadNumBits(7, false), 0xB6 >> 1);
    EXPECT_EQ(two.mReadBitPos, 16);
    EXPECT_EQ(two.ReadNumBits(3, false), 0);
    EXPECT_EQ(two.mReadBitPos, 16);

    // The zero bits that pad the last byte are there to be read.
    Buffer padded;
    padded.WriteNumBits(5, 3);
    EXPECT_FALSE(padded.AtEnd());
    // Reading eight bits after only three were written takes the padding zeros too.
    EXPECT_EQ(padded.ReadNumBits(8, false), 5);
    EXPECT_EQ(padded.mReadBitPos, 8);
    EXPECT_TRUE(padded.AtEnd());
}

TEST(Buffer, StringsCarryASixteenBitLength)
{
    for (int offset : {0, 3})
    {
        Buffer buffer;
        buffer.WriteNumBits(0, offset);
        // The longest string the length field allows is kept whole.
        const std::string longest(Buffer::kMaxStringLength, 'q');
        buffer.WriteString("");
        buffer.WriteString("hello");
        buffer.WriteString(std::string("a\0b", 3));
        buffer.WriteString(longest);
        buffer.ReadNumBits(offset, false);
        EXPECT_EQ(buffer.ReadString(), "");
        EXPECT_EQ(buffer.ReadString(), "hello");
        EXPECT_EQ(buffer.ReadString(), std::string("a\0b", 3));
        EXPECT_EQ(buffer.ReadString(), longest);
        EXPECT_TRUE(buffer.AtEnd());
    }
}

TEST(Buffer, AnOverlongStringIsCutToItsDeclaredLength)
{
    std::string text(40000, '\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char('A' + i % 23);
    for (int offset : {0, 5})
    {
        Buffer buffer;
        buffer.WriteNumBits(1, offset);
        buffer.WriteString(text);
        buffer.WriteLong(0x12345678);
        // The stored length is capped at 32767, so with offset 5 the buffer holds 5 + 16 + 8 *
        // 32767 + 32 = 262189 bits, rounded up to 32774 bytes.
        EXPECT_EQ(buffer.GetDataLen(), (offset + 16 + 8 * 32767 + 32 + 7) / 8);

        buffer.ReadNumBits(offset, false);
        // The first 16 bits after the offset are the length the writer stored.
        EXPECT_EQ(buffer.ReadShort(), 32767);
        buffer.SeekFront();
        buffer.ReadNumBits(offset, false);
        EXPECT_EQ(buffer.ReadString(), text.substr(0, 32767));
        EXPECT_EQ(buffer.ReadLong(), 0x12345678);
        EXPECT_TRUE(buffer.AtEnd());
    }
}

TEST(Buffer, SetDataReplacesTheBytesAndKeepsThePositions)
{
    Buffer buffer;
    buffer.WriteLong(-1);
    buffer.ReadNumBits(5, false);
    const uint8_t bytes[] = {0x11, 0x22, 0x33};
    buffer.SetData(bytes, 3);
    EXPECT_EQ(buffer.mDataBitSize, 24);
    EXPECT_EQ(buffer.GetDataLen(), 3);
    // The read position survives SetData, while the data size becomes 3 bytes, 24 bits.
    EXPECT_EQ(buffer.mReadBitPos, 5);
    EXPECT_EQ(DataOf(buffer), Bytes({0x11, 0x22, 0x33}));
    buffer.SeekFront();
    uint8_t read[3] = {};
    buffer.ReadBytes(read, 3);
    EXPECT_EQ(Bytes(read, read + 3), Bytes({0x11, 0x22, 0x33}));

    buffer.Clear();
    EXPECT_EQ(buffer.GetDataPtr(), nullptr);
    EXPECT_EQ(buffer.mDataBitSize, 0);
    EXPECT_EQ(buffer.mReadBitPos, 0);
    EXPECT_EQ(buffer.mWriteBitPos, 0);
}

TEST(Buffer, WritesAfterSetDataAppendBehindTheLoadedBytes)
{
    Buffer buffer;
    const uint8_t bytes[] = {0xAA, 0xBB};
    buffer.SetData(bytes, 2);
    buffer.WriteNumBits(1, 1);
    buffer.WriteByte(0x80);
    EXPECT_EQ(DataOf(buffer), Bytes({0xAA, 0xBB}));
    // A bit and 0x80 go behind the loaded bytes as 0x01, 0x01, while GetDataLen still covers only
    // the two loaded ones.
    EXPECT_EQ(std::vector<uint8_t>(buffer.mData.begin(), buffer.mData.end()),
              Bytes({0xAA, 0xBB, 0x01, 0x01}));
}

} // namespace
