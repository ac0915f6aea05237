// A growable byte array written and read bit by bit, for demo streams and transfers.
// Multi-bit values are stored least significant bit first and multi-byte values least
// significant byte first, so a stream reads the same on every machine. Reads past the
// end never fail: they give zero bits (check AtEnd).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Dudi
{

class Buffer
{
public:
    // The longest string WriteString stores: its length is written as a signed 16-bit
    // number, so a longer string is cut to this many bytes.
    static constexpr int kMaxStringLength = 32767;

    Buffer() = default;
    virtual ~Buffer() = default;

    void Clear();
    void SeekFront();
    // Replaces the data with a copy of the bytes; the read and write positions stay.
    void SetData(const uint8_t* data, int count);

    void WriteNumBits(int value, int bitCount);
    void WriteByte(uint8_t value);
    void WriteBoolean(bool value);
    void WriteShort(int16_t value);
    void WriteLong(int32_t value);
    void WriteString(const std::string& text);
    void WriteBytes(const uint8_t* data, int count);

    // Up to bitCount bits (fewer at the end of the data); with signExtend and a last
    // bit of 1, every bit from bitCount up is set.
    int ReadNumBits(int bitCount, bool signExtend);
    uint8_t ReadByte();
    bool ReadBoolean();
    int16_t ReadShort();
    int32_t ReadLong();
    std::string ReadString();
    void ReadBytes(uint8_t* destination, int count);

    // Null when the buffer holds no data.
    const uint8_t* GetDataPtr() const;
    // The bytes that hold the valid bits.
    int GetDataLen() const;
    bool AtEnd() const;

    std::vector<uint8_t> mData;
    int mDataBitSize = 0;
    int mReadBitPos = 0;
    int mWriteBitPos = 0;

private:
    void NoteWritten();
};

} // namespace Dudi
