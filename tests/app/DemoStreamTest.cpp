// The demo file's bytes: every command's bits as the recorder writes them (golden bytes),
// time padding, reading them back, the file header and marker block, and the files that
// are refused with the text the program shows for each.
#include "app/DemoCommand.h"
#include "app/DemoEvent.h"
#include "app/DemoFile.h"
#include "app/DudiAppBase.h"

#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Dudi::Buffer;
using Dudi::DemoCommand;
using Dudi::DemoEvent;
using Dudi::DemoFile;
using Bytes = std::vector<int>;

// Checks the demo stream and demo file formats by exact bytes. Each command kind is written with
// WriteDemoEvent and compared with hand-worked bytes, then read back through ReadDemoHeader and
// ReadDemoPayload and compared by its DescribeDemoEvent text. The small builders below fill a
// DemoEvent for one command so the tables stay short. The recorder test uses DudiAppBase's own
// header writer, which puts time-padding commands before a command recorded forty updates after
// the last one. WriteDemoFile and ReadDemoFile are checked against a byte string laid out field by
// field, and the refused table pairs each malformed file with the exact error text ReadDemoFile
// leaves.
Bytes BytesOf(const Buffer& buffer)
{
    Bytes bytes;
    for (int i = 0; i < buffer.GetDataLen(); ++i)
        bytes.push_back(buffer.GetDataPtr()[i]);
    return bytes;
}

// Sets only isShort and id; every other field keeps DemoEvent's default until the caller sets it.
DemoEvent ShortEvent(int id)
{
    DemoEvent event;
    event.isShort = true;
    event.id = id;
    return event;
}

// One row of the golden table: name becomes the gtest case name, event is what gets written, and
// bytes is the whole buffer expected afterwards, held as ints so a mismatch prints numbers.
struct GoldenCase
{
    const char* name;
    DemoEvent event;
    Bytes bytes;
};

// Relative moves are short commands and absolute moves long ones; both carry x and y, and the
// golden rows show them taking three bytes against five.
DemoEvent Move(int x, int y, bool relative)
{
    DemoEvent event = relative ? ShortEvent(DemoCommand::RelativeMouseMove)
                               : DemoEvent::Long(DemoCommand::MouseMove);
    event.x = x;
    event.y = y;
    return event;
}

// The notch count travels in the button field, so a negative count such as -2 must survive the
// round trip.
DemoEvent Wheel(int notches)
{
    DemoEvent event = DemoEvent::Long(DemoCommand::MouseWheel);
    event.button = notches;
    return event;
}

// Flag carries the windowed state; the refresh rate is set on the event separately.
DemoEvent Mode(bool windowed, int rate)
{
    DemoEvent event = DemoEvent::Flag(DemoCommand::DisplayMode, windowed);
    event.refreshRate = rate;
    return event;
}

// A short MouseButton command whose flag is the down state; the button code may be negative, as
// the RightButtonUp row passes -1.
DemoEvent Button(bool down, int code)
{
    DemoEvent event = ShortEvent(DemoCommand::MouseButton);
    event.flag = down;
    event.button = code;
    return event;
}

// Bits are written least significant first; the values were worked out by hand.
const GoldenCase kGolden[] = {
    {"RelativeMove31AndMinus31", Move(31, -31, true), {0xD0, 0x17, 0x02}},
    {"AbsoluteMove32And0", Move(32, 0, false), {0x00, 0x80, 0x00, 0x00, 0x00}},
    {"WheelMinusTwo", Wheel(-2), {0xA0, 0xFA, 0x03}},
    {"CharacterIn16Bits", DemoEvent::Character(L'A'), {0xA0, 0x0C, 0x02, 0x00}},
    {"DisplayModeWindowed60", Mode(true, 60), {0xE0, 0x06, 0xF0, 0x00}},
    {"RegistryWriteSucceeded", DemoEvent::Flag(DemoCommand::RegistryWrite, true), {0x80, 0x05}},
    {"RightButtonUp", Button(false, -1), {0xB0, 0x03}},
    {"Close", DemoEvent::Long(DemoCommand::Close), {0xC0, 0x00}},
};

// Needs no fixture state, since every case builds its own buffer.
class DemoGoldenTest : public testing::TestWithParam<GoldenCase>
{
};

// Reads from the same Buffer it wrote, so the check relies on the buffer keeping its read position
// apart from its write position.
TEST_P(DemoGoldenTest, WritesTheBitsAndReadsThemBack)
{
    Buffer stream;
    Dudi::WriteDemoEvent(stream, GetParam().event);
    EXPECT_EQ(BytesOf(stream), GetParam().bytes);

    DemoEvent read;
    ASSERT_TRUE(Dudi::ReadDemoHeader(stream, read));
    ASSERT_TRUE(Dudi::ReadDemoPayload(stream, read));
    // Compares descriptions rather than DemoEvent values, so the check covers whatever
    // DescribeDemoEvent prints for that command.
    EXPECT_EQ(Dudi::DescribeDemoEvent(read), Dudi::DescribeDemoEvent(GetParam().event));
    // Only the last byte's padding is left, and it does not read as a command.
    EXPECT_FALSE(Dudi::ReadDemoHeader(stream, read));
}

// The name lambda makes each row's name the test name, for example Commands/DemoGoldenTest.Close.
INSTANTIATE_TEST_SUITE_P(Commands, DemoGoldenTest, testing::ValuesIn(kGolden),
                         [](const testing::TestParamInfo<GoldenCase>& info)
                         { return std::string(info.param.name); });

// A default DudiAppBase supplies the recorder state: mUpdateCount, mDemoBuffer and
// mDemoNextUpdate.
class DemoRecorderTest : public testing::Test
{
protected:
    Dudi::DudiAppBase app;
};

TEST_F(DemoRecorderTest, AClickFortyUpdatesLaterFollowsTwoPaddingCommands)
{
    // With mDemoNextUpdate still at its start, the header must cover a gap of 40 updates: 15 + 15
    // + 10, as the expected bytes spell out.
    app.mUpdateCount = 40;
    app.DemoWriteHeader(true, DemoCommand::MouseButton);
    Dudi::WriteDemoPayload(app.mDemoBuffer, Button(true, 1));
    // Two paddings of delta 15 (id 31), then delta 10, short, id 1, down, button 1.
    EXPECT_EQ(BytesOf(app.mDemoBuffer), (Bytes{0xEF, 0xBF, 0xAF, 0x0F}));
    // The next-update mark has moved to the current update, so the following command's delta
    // counts from 40.
    EXPECT_EQ(app.mDemoNextUpdate, 40);

    // Playback meets the paddings as commands that only move time on.
    Buffer stream = app.mDemoBuffer;
    std::vector<std::string> read;
    DemoEvent event;
    // Header and payload are read in pairs until either read fails.
    while (Dudi::ReadDemoHeader(stream, event) && Dudi::ReadDemoPayload(stream, event))
        read.push_back(std::to_string(event.delta) + " " + Dudi::DescribeDemoEvent(event));
    EXPECT_EQ(read, (std::vector<std::string>{"15 TimePadding", "15 TimePadding",
                                              "10 MouseButton down 1"}));
}

// A KeyChar payload built by hand from one 0 bit and an 8-bit value, unlike the 16-bit form
// WriteDemoEvent produces in the CharacterIn16Bits row; the reader must still return the value
// 0xE9 and the delta 3.
TEST(DemoEventTest, AnEightBitCharacterInAFileIsReadToo)
{
    Buffer stream;
    Dudi::WriteDemoHeader(stream, 3, false, DemoCommand::KeyChar);
    stream.WriteNumBits(0, 1);
    stream.WriteNumBits(0xE9, 8);
    DemoEvent event;
    ASSERT_TRUE(Dudi::ReadDemoHeader(stream, event));
    ASSERT_TRUE(Dudi::ReadDemoPayload(stream, event));
    EXPECT_EQ(event.delta, 3);
    EXPECT_EQ(event.key, 0xE9);
}

// The DataSync payload's 32-bit length says 1000 while only one byte follows, so ReadDemoPayload
// must fail; the header alone still reads.
TEST(DemoEventTest, APayloadCutShortOrAnUnknownIdIsNotRead)
{
    Buffer cut;
    Dudi::WriteDemoHeader(cut, 0, false, DemoCommand::DataSync);
    cut.WriteNumBits(1000, 32); // claims far more bytes than follow
    cut.WriteNumBits(0x55, 8);
    DemoEvent event;
    ASSERT_TRUE(Dudi::ReadDemoHeader(cut, event));
    EXPECT_FALSE(Dudi::ReadDemoPayload(cut, event));

    Buffer unknown;
    // Id 10 gets a valid header, but its payload is refused as an unknown command.
    Dudi::WriteDemoHeader(unknown, 0, false, 10);
    unknown.WriteNumBits(0, 16);
    ASSERT_TRUE(Dudi::ReadDemoHeader(unknown, event));
    EXPECT_FALSE(Dudi::ReadDemoPayload(unknown, event));
}

// Builds a file header by hand: the magic, the format version and a seed of 1234, four bytes each,
// least significant first, then the text's length in two bytes with the high byte zero, then the
// text itself, so texts here are limited to 255 bytes.
std::string Header(uint32_t magic, uint32_t version, const std::string& text)
{
    std::string bytes;
    for (uint32_t value : {magic, version, uint32_t(1234)})
        for (int i = 0; i < 4; ++i)
            bytes += char((value >> (8 * i)) & 0xFF);
    bytes += char(text.size());
    bytes += char(0);
    return bytes + text;
}

// Four bytes, least significant first, the same order the header fields use.
std::string U32(uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The seed 0x01020304 makes the byte order visible: U32 turns it into 04 03 02 01.
TEST(DemoFileTest, WritesTheHeaderMarkersUpdatesAndStream)
{
    DemoFile demo;
    demo.seed = 0x01020304;
    demo.versionText = "1.0";
    demo.markers = {{"boss", 300}};
    demo.totalUpdates = 500;
    demo.stream = {0xAB, 0xCD};
    const std::string bytes = Dudi::WriteDemoFile(demo);
    // Marker block: count 1, name length 4 and "boss", update 300.
    const std::string expected = std::string("\x78\xEF\xBE\x42", 4) + U32(2) + U32(0x01020304) +
                                 std::string("\x03\x00", 2) + "1.0" + U32(14) + U32(1) +
                                 std::string("\x04\x00", 2) + "boss" + U32(300) + U32(500) +
                                 "\xAB\xCD";
    // The block size field, 14, counts 4 bytes of marker count, 2 of name length, 4 of name and 4
    // of update; the update total 500 and the raw stream follow the block.
    EXPECT_EQ(bytes, expected);

    DemoFile read;
    std::string error;
    const std::string version = "1.0";
    // With the expected text "1.0" given, a file naming another text is refused, as the
    // AnotherVersionText case shows.
    ASSERT_TRUE(Dudi::ReadDemoFile(bytes, &version, read, error)) << error;
    EXPECT_EQ(read.seed, 0x01020304u);
    ASSERT_EQ(read.markers.size(), 1u);
    EXPECT_EQ(read.markers[0].name, "boss");
    EXPECT_EQ(read.markers[0].update, 300);
    EXPECT_EQ(read.totalUpdates, 500);
    EXPECT_EQ(read.stream, (std::vector<uint8_t>{0xAB, 0xCD}));
}

TEST(DemoFileTest, AVersionOneFileHasNoMarkerFields)
{
    // A version 1 file goes straight from the header to the update count, 77, and the stream, with
    // no block size or marker count between them.
    const std::string bytes = Header(DemoFile::kMagic, 1, "1.0") + U32(77) + "\x11";
    DemoFile read;
    std::string error;
    ASSERT_TRUE(Dudi::ReadDemoFile(bytes, nullptr, read, error)) << error;
    EXPECT_TRUE(read.markers.empty());
    EXPECT_EQ(read.totalUpdates, 77);
    EXPECT_EQ(read.stream, (std::vector<uint8_t>{0x11}));
}

// bytes is a whole file and error is the exact text ReadDemoFile is expected to leave.
struct RefusedCase
{
    const char* name;
    std::string bytes;
    std::string error;
};

// Unless a field is the point of the case, each file is otherwise well formed: a 4-byte marker
// block holding count 0, one update and one stream byte. MoreMarkersThanTheBlockHolds claims three
// markers in a 10-byte block that has room for the count, one one-letter name and three bytes, too
// few for even one four-byte update. The version 0 case uses the version 1 layout.
const RefusedCase kRefused[] = {
    {"WrongMagic", Header(0x42BEEF79, 2, "1.0") + U32(4) + U32(0) + U32(1) + "\x01",
     "Invalid demo file."},
    {"AnotherVersionText", Header(DemoFile::kMagic, 2, "0.9") + U32(4) + U32(0) + U32(1) + "\x01",
     "This demo file appears to be for '0.9'"},
    {"MoreMarkersThanTheBlockHolds",
     Header(DemoFile::kMagic, 2, "1.0") + U32(10) + U32(3) + std::string("\x01\x00", 2) + "a" +
         std::string(3, '\0') + U32(1) + "\x01",
     "Invalid demo file."},
    {"MarkerBlockLargerThanTheFile",
     Header(DemoFile::kMagic, 2, "1.0") + U32(4000) + U32(0) + U32(1) + "\x01",
     "Invalid demo file."},
    {"EmptyStream", Header(DemoFile::kMagic, 2, "1.0") + U32(4) + U32(0) + U32(1),
     "Invalid demo file."},
    {"CutInTheHeader", Header(DemoFile::kMagic, 2, "1.0").substr(0, 9), "Invalid demo file."},
    {"VersionZero", Header(DemoFile::kMagic, 0, "1.0") + U32(1) + "\x01",
     "Invalid demo file. Its format version 0 is not one this program plays."},
    {"VersionAfterTheCurrent", Header(DemoFile::kMagic, 3, "1.0") + U32(4) + U32(0) + U32(1) + "\x01",
     "Invalid demo file. Its format version 3 is not one this program plays."},
    {"VersionAllOnes",
     Header(DemoFile::kMagic, 0xFFFFFFFF, "1.0") + U32(4) + U32(0) + U32(1) + "\x01",
     "Invalid demo file. Its format version 4294967295 is not one this program plays."},
    {"UpdateCountPastAnInt",
     Header(DemoFile::kMagic, 2, "1.0") + U32(4) + U32(0) + U32(0x80000000) + "\x01",
     "Invalid demo file. Its update count 2147483648 is more than a run can have."},
    {"UpdateCountAllOnes", Header(DemoFile::kMagic, 1, "1.0") + U32(0xFFFFFFFF) + "\x01",
     "Invalid demo file. Its update count 4294967295 is more than a run can have."},
};

// Every file is read with the expected text "1.0", so among the rows only AnotherVersionText
// differs in its text.
class DemoRefusedTest : public testing::TestWithParam<RefusedCase>
{
};

TEST_P(DemoRefusedTest, IsRefusedWithTheProgramsText)
{
    DemoFile read;
    std::string error;
    const std::string version = "1.0";
    // Only the error string is checked after a failed read; what read holds afterwards is not.
    EXPECT_FALSE(Dudi::ReadDemoFile(GetParam().bytes, &version, read, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Files, DemoRefusedTest, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& info)
                         { return std::string(info.param.name); });

// LoadDemoFile adds the path to its errors: a missing file is named after "Demo file not found: ",
// and for a format error the path goes after "Invalid demo file", keeping the sentence that
// follows.
TEST(DemoFileTest, AMissingFileIsNamedInTheError)
{
    testing_support::TempFolder folder;
    DemoFile read;
    std::string error;
    EXPECT_FALSE(Dudi::LoadDemoFile(folder.Path() + "none.dmo", nullptr, read, error));
    EXPECT_EQ(error, "Demo file not found: " + folder.Path() + "none.dmo");

    const std::string damaged = folder.Write("bad.dmo", Header(DemoFile::kMagic, 0, "1.0") + U32(1));
    EXPECT_FALSE(Dudi::LoadDemoFile(damaged, nullptr, read, error));
    EXPECT_EQ(error, "Invalid demo file " + damaged +
                         ". Its format version 0 is not one this program plays.");
    // Two bytes cannot hold a header, so the error ends at the path with no further sentence.
    const std::string cut = folder.Write("cut.dmo", "\x78\xEF");
    EXPECT_FALSE(Dudi::LoadDemoFile(cut, nullptr, read, error));
    EXPECT_EQ(error, "Invalid demo file " + cut + ".");
}

} // namespace
