// Web pages go to the desktop's opener as one argument, without a shell; a stub opener on
// PATH notes what it was given.
#include "platform/system/WebBrowser.h"

#include "support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace
{

// A case for IsWebAddress: its test name, the address, and whether it should count as a web
// address.
struct AddressCase
{
    const char* name;
    const char* address;
    bool web;
};

class WebAddressTest : public testing::TestWithParam<AddressCase>
{
};

// Only http and https followed by something after "://" pass, in any letter case. Leading blanks,
// line breaks, empty text and other schemes are refused.
TEST_P(WebAddressTest, OnlyHttpAndHttpsAreWebAddresses)
{
    EXPECT_EQ(platform::IsWebAddress(GetParam().address), GetParam().web);
}

INSTANTIATE_TEST_SUITE_P(Addresses, WebAddressTest,
                         testing::Values(AddressCase{"Http", "http://example.org/a?b=1", true},
                                         AddressCase{"HttpsInCapitals", "HTTPS://example.org",
                                                     true},
                                         AddressCase{"File", "file:///etc/passwd", false},
                                         AddressCase{"Script", "javascript:alert(1)", false},
                                         AddressCase{"Ftp", "ftp://example.org", false},
                                         AddressCase{"SchemeOnly", "http://", false},
                                         AddressCase{"LeadingBlank", " http://example.org", false},
                                         AddressCase{"LineBreak", "http://example.org/\nrm", false},
                                         AddressCase{"Empty", "", false}),
                         [](const testing::TestParamInfo<AddressCase>& info)
                         { return std::string(info.param.name); });

// PATH pointing at a folder with a stub opener for the test's length.
class StubOpener
{
public:
    // Writes a shell script named xdg-open into the bin folder. The script appends its argument
    // count and first argument, one per line, to "opened". PATH is then set to that bin folder
    // alone, so only the stub can be found.
    StubOpener()
    {
        const std::string script =
            "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> '" + folder.Path() + "opened'\n";
        const std::string path = folder.Write("bin/xdg-open", script);
        // owner_all gives the owner execute permission, so the script can run.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        const char* old = std::getenv("PATH");
        mOldPath = old ? old : "";
        setenv("PATH", (folder.Path() + "bin").c_str(), 1);
    }
    // Restores the saved PATH; an originally unset PATH comes back as an empty one.
    ~StubOpener() { setenv("PATH", mOldPath.c_str(), 1); }

    // What the opener noted, once it has noted lines lines (up to five seconds).
    std::string Opened(int lines)
    {
        const std::string file = folder.Path() + "opened";
        // Up to 500 reads, 10 ms apart, make about five seconds. The opener runs as its own
        // process and may not have written yet.
        for (int i = 0; i < 500; ++i)
        {
            std::ifstream in(file);
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            if (std::count(text.begin(), text.end(), '\n') >= lines)
                return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "(nothing)";
    }

    testing_support::TempFolder folder;

private:
    std::string mOldPath;
};

TEST(WebBrowser, TheAddressReachesTheOpenerAsOneUntouchedArgument)
{
    StubOpener stub;
    const std::string address = "https://example.org/a b;touch x&c='$(id)'`id`";
    ASSERT_TRUE(platform::OpenWebPage(address));
    // The expected text, "1" and then the address, shows exactly one argument, with the blank,
    // semicolon, quotes and substitutions passed through unchanged.
    EXPECT_EQ(stub.Opened(2), "1\n" + address + "\n");
    // No shell interpreted the address, so its "touch x" created nothing in the working folder.
    EXPECT_FALSE(std::filesystem::exists("x"));
}

TEST(WebBrowser, OtherAddressesAndAMissingOpenerFail)
{
    StubOpener stub;
    EXPECT_FALSE(platform::OpenWebPage("file:///etc/passwd"));
    // PATH now names a folder that does not exist, so no opener is found and OpenWebPage returns
    // false.
    setenv("PATH", (stub.folder.Path() + "nowhere").c_str(), 1);
    EXPECT_FALSE(platform::OpenWebPage("http://example.org"));
}

} // namespace
