// The leak check at the end of a program of ours: a block that a system library's
// library keeps in its globals passes, even when that library was unloaded before the
// end; a block that the program itself loses fails the run.
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>

namespace
{

using testing_support::ChildProcess;

std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct LeakCase
{
    const char* name;
    const char* argument;
    bool reported;
};

std::ostream& operator<<(std::ostream& out, const LeakCase& c)
{
    return out << c.name;
}

class UnloadedLibraryLeak : public testing::TestWithParam<LeakCase>
{
};

TEST_P(UnloadedLibraryLeak, OnlyTheProgramsOwnLossFailsTheRun)
{
    testing_support::TempFolder folder;
    const std::string output = folder.Path() + "output.txt";
    ChildProcess helper({UNLOADED_LIBRARY_HELPER, GetParam().argument}, output);
    ASSERT_TRUE(helper.Started());
    const int exitCode = helper.Wait(60000);
    const std::string report = Slurp(output);

    // The library's block is never what is reported, named or not.
    EXPECT_EQ(report.find("<unknown module>"), std::string::npos) << report;
    EXPECT_EQ(report.find("held_block"), std::string::npos) << report;
    if (GetParam().reported)
    {
        EXPECT_NE(exitCode, 0) << report;
        EXPECT_NE(report.find("detected memory leaks"), std::string::npos) << report;
        EXPECT_NE(report.find("LoseOwnBlock"), std::string::npos) << report;
    }
    else
    {
        EXPECT_EQ(exitCode, 0) << report;
        EXPECT_EQ(report.find("LeakSanitizer"), std::string::npos) << report;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnloadedLibraryLeak,
    testing::Values(LeakCase{"ALibraryUnloadedBeforeTheEnd", "keep", false},
                    LeakCase{"TheProgramsOwnLostBlock", "lose-own-block", true}),
    [](const testing::TestParamInfo<LeakCase>& info) { return std::string(info.param.name); });

} // namespace
