// GIF reader: the first image of a GIF 87a or 89a file, decoded by an LZW decoder of
// our own, with the transparent colour of a graphic control extension.
#include "ImageLib.h"

#include "core/PakInterface.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace Dudi::ImageLib
{

namespace
{
constexpr int kTableSize = 4096;
// A minimum code size above this gives a clear code that does not fit the tables.
constexpr int kMaxMinimumCodeSize = 11;
// The format's smallest: even two colours take codes of three bits. A smaller one would
// let each byte hold three times the codes, and so the pixels, that a GIF's can.
constexpr int kMinMinimumCodeSize = 2;

// Up to this many pixels a cut file keeps its size; a larger image must have the data
// that could fill it, so that a few bytes cannot make the reader clear a huge image.
constexpr uint64_t kPixelsWithoutData = 1 << 20;

// The most pixels the rest of the file could decode to: every code takes at least
// minimumCodeSize + 1 bits, and the k-th code since a clear gives at most k pixels (no
// more than the table holds).
uint64_t MostDecodablePixels(PakFile* file, int minimumCodeSize)
{
    const long here = PakTell(file);
    if (here < 0 || PakSeek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = PakTell(file);
    PakSeek(file, here, SEEK_SET);
    if (end <= here)
        return 0;
    const uint64_t codes = uint64_t(end - here) * 8 / uint64_t(minimumCodeSize + 1);
    const uint64_t rising = std::min<uint64_t>(codes, kTableSize);
    return rising * (rising + 1) / 2 + (codes - rising) * kTableSize;
}

bool ReadBytes(PakFile* file, void* bytes, size_t count)
{
    return PakRead(bytes, 1, count, file) == count;
}

int ReadWord(const unsigned char* bytes)
{
    return bytes[0] | bytes[1] << 8;
}

bool ReadColorTable(PakFile* file, int flags, uint32_t* table, int& count)
{
    count = 2 << (flags & 7);
    unsigned char rgb[256 * 3];
    if (!ReadBytes(file, rgb, size_t(count) * 3))
        return false;
    for (int i = 0; i < count; ++i)
        table[i] = 0xFF000000 | rgb[i * 3] << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3 + 2];
    return true;
}

// One data sub-block into buffer (at least 255 bytes); its length, 0 at the end of the
// blocks or of the file.
int ReadGIFSubBlock(PakFile* file, unsigned char* buffer)
{
    unsigned char length = 0;
    if (!ReadBytes(file, &length, 1))
        return 0;
    return int(PakRead(buffer, 1, length, file));
}

// The LZW code stream of one image, read code by code from its data sub-blocks.
class LzwDecoder
{
public:
    LzwDecoder(PakFile* file, int minimumCodeSize)
        : mFile(file), mClear(1 << minimumCodeSize), mEnd(mClear + 1),
          mMinimumCodeSize(minimumCodeSize), mPrefix(kTableSize), mSuffix(kTableSize)
    {
        mStack.reserve(kTableSize + 1);
        Reset();
        for (int code = 0; code < mClear; ++code)
            mSuffix[size_t(code)] = (unsigned char)code;
    }

    // The next colour index; false once the data has ended.
    bool NextIndex(unsigned char& index)
    {
        while (mStack.empty())
            if (mEnded || !DecodeCode())
            {
                mEnded = true;
                return false;
            }
        index = mStack.back();
        mStack.pop_back();
        return true;
    }

private:
    void Reset()
    {
        mCodeWidth = mMinimumCodeSize + 1;
        mCodeMask = (1 << mCodeWidth) - 1;
        mNextCode = mClear + 2;
        mPreviousCode = -1;
    }

    bool ReadCode(int& code)
    {
        while (mBitCount < mCodeWidth)
        {
            if (mBlockPosition >= mBlockLength)
            {
                mBlockLength = ReadGIFSubBlock(mFile, mBlock);
                mBlockPosition = 0;
                if (mBlockLength == 0)
                    return false;
            }
            mBitBuffer |= uint32_t(mBlock[mBlockPosition++]) << mBitCount;
            mBitCount += 8;
        }
        code = int(mBitBuffer & uint32_t(mCodeMask));
        mBitBuffer >>= mCodeWidth;
        mBitCount -= mCodeWidth;
        return true;
    }

    // Pushes the string of the next code; false when the data ends.
    bool DecodeCode()
    {
        for (;;)
        {
            int code = 0;
            if (!ReadCode(code) || code > mNextCode || code == mEnd)
                return false;
            if (code == mClear)
            {
                Reset();
                continue;
            }
            if (mPreviousCode == -1)
            {
                // A string must start from a root code; any other code here names no
                // string yet, and taking one from the stale table could make an entry
                // its own prefix.
                if (code >= mClear)
                    return false;
                mStack.push_back(mSuffix[size_t(code)]);
                mPreviousCode = code;
                mFirstByte = (unsigned char)code;
                return true;
            }
            const int incoming = code;
            if (code == mNextCode)
            {
                mStack.push_back(mFirstByte);
                code = mPreviousCode;
            }
            while (code >= mClear)
            {
                mStack.push_back(mSuffix[size_t(code)]);
                code = mPrefix[size_t(code)];
            }
            mFirstByte = mSuffix[size_t(code)];
            if (mNextCode >= kTableSize)
                return false;
            mStack.push_back(mFirstByte);
            mPrefix[size_t(mNextCode)] = int16_t(mPreviousCode);
            mSuffix[size_t(mNextCode)] = mFirstByte;
            ++mNextCode;
            if ((mNextCode & mCodeMask) == 0 && mNextCode < kTableSize)
            {
                ++mCodeWidth;
                mCodeMask += mNextCode;
            }
            mPreviousCode = incoming;
            return true;
        }
    }

    PakFile* mFile;
    const int mClear;
    const int mEnd;
    const int mMinimumCodeSize;
    std::vector<int16_t> mPrefix;
    std::vector<unsigned char> mSuffix;
    std::vector<unsigned char> mStack; // one string, last byte first
    unsigned char mBlock[256] = {};
    int mBlockLength = 0;
    int mBlockPosition = 0;
    uint32_t mBitBuffer = 0;
    int mBitCount = 0;
    int mCodeWidth = 0;
    int mCodeMask = 0;
    int mNextCode = 0;
    int mPreviousCode = -1;
    unsigned char mFirstByte = 0;
    bool mEnded = false;
};

// Rows in the order the file holds them: top to bottom, or the four interlace passes.
std::vector<int32_t> RowOrder(int32_t height, bool interlaced)
{
    std::vector<int32_t> rows;
    rows.reserve(size_t(height));
    if (!interlaced)
    {
        for (int32_t y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    static const int32_t kStart[] = {0, 4, 2, 1};
    static const int32_t kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int32_t y = kStart[pass]; y < height; y += kStep[pass])
            rows.push_back(y);
    return rows;
}
} // namespace

std::unique_ptr<Image> ReadGIFImage(PakFile* file)
{
    unsigned char header[13];
    if (!ReadBytes(file, header, sizeof(header)))
        return nullptr;
    if (std::string(reinterpret_cast<char*>(header), 5) != "GIF87" &&
        std::string(reinterpret_cast<char*>(header), 5) != "GIF89")
        return nullptr;

    uint32_t globalTable[256] = {};
    int globalCount = 0;
    if ((header[10] & 0x80) && !ReadColorTable(file, header[10], globalTable, globalCount))
        return nullptr;

    int transparent = -1;
    for (;;)
    {
        unsigned char introducer = 0;
        if (!ReadBytes(file, &introducer, 1) || introducer == 0x3B)
            return nullptr;
        if (introducer == 0x2C)
            break;
        if (introducer != 0x21)
            continue;
        unsigned char label = 0;
        if (!ReadBytes(file, &label, 1))
            return nullptr;
        unsigned char block[256] = {};
        unsigned char lastBlock[256] = {};
        bool any = false;
        while (const int length = ReadGIFSubBlock(file, block))
        {
            std::copy(block, block + length, lastBlock);
            any = true;
        }
        if (label == 0xF9 && any && (lastBlock[0] & 1))
            transparent = lastBlock[3];
    }

    unsigned char descriptor[9];
    if (!ReadBytes(file, descriptor, sizeof(descriptor)))
        return nullptr;
    const int32_t width = ReadWord(descriptor + 4);
    const int32_t height = ReadWord(descriptor + 6);
    const int flags = descriptor[8];
    if (width == 0 || height == 0)
        return nullptr;

    uint32_t localTable[256] = {};
    int localCount = 0;
    const uint32_t* colors = globalTable;
    int colorCount = globalCount;
    if (flags & 0x80)
    {
        if (!ReadColorTable(file, flags, localTable, localCount))
            return nullptr;
        colors = localTable;
        colorCount = localCount;
    }

    unsigned char minimumCodeSize = 0;
    if (!ReadBytes(file, &minimumCodeSize, 1) || minimumCodeSize < kMinMinimumCodeSize ||
        minimumCodeSize > kMaxMinimumCodeSize)
        return nullptr;

    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    if (pixels > kPixelsWithoutData && pixels > MostDecodablePixels(file, minimumCodeSize))
        return nullptr;
    auto image = std::make_unique<Image>();
    if (!image->Create(width, height))
        return nullptr;
    LzwDecoder decoder(file, minimumCodeSize);
    // Pixels the data does not reach stay transparent black; indices beyond the colour
    // table are opaque black.
    for (const int32_t y : RowOrder(height, (flags & 0x40) != 0))
    {
        uint32_t* row = image->mBits + size_t(y) * size_t(width);
        for (int32_t x = 0; x < width; ++x)
        {
            unsigned char index = 0;
            if (!decoder.NextIndex(index))
                return image;
            if (index == transparent)
                row[x] = 0;
            else
                row[x] = index < colorCount ? colors[index] : 0xFF000000;
        }
    }
    return image;
}

} // namespace Dudi::ImageLib
