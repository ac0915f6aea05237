/*
 * Checks CComicsPages, which reads a page file of image panels with text captions and shows them
 * in turn. Each test writes its pages into a temporary folder and builds the pages on a recording
 * host that supplies images, fonts and the "text <id>" strings. Timing is counted in updates; the
 * expected values treat 100 updates as one second, for example a 255-update fade is 2.55 s. Update
 * returns true once the pages have ended. Advance stands in for a click, and the debug sink
 * captures the messages that name a faulty page.
 */
#include "RecordingComicsHost.h"

#include "game/comics/CComicsPages.h"

#include "graphics/Graphics.h"
#include "support/MemoryScreen.h"
#include "support/TempFolder.h"

#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>

namespace comics_testing
{
namespace
{

using Dudi::CComicsPages;

class ComicsPages : public ::testing::Test
{
protected:
    // A page of the panels, linked to the next page when one is named.
    std::string Page(const std::string& name, const std::string& panels,
                     const std::string& next = "")
    {
        // The next page is named by its full path inside the temporary folder; an empty name
        // leaves out the attribute.
        const std::string link = next.empty() ? "" : " next=\"" + mFolder.Path() + next + "\"";
        // Write returns the written file's path, which the tests pass on as the page file.
        return mFolder.Write(name, "<page" + link + ">\n" + panels + "</page>\n");
    }
    // Updates until the pages end; the updates it took, -1 when they never do.
    static int UntilEnd(CComicsPages& pages, int limit = 10000)
    {
        // Counting starts at 1, so the result includes the update that returned true.
        for (int update = 1; update <= limit; ++update)
        {
            if (pages.Update())
                return update;
        }
        return -1;
    }

    testing_support::TempFolder mFolder;
    RecordingComicsHost mHost;
};

TEST_F(ComicsPages, PanelsAndCaptionsAreRead)
{
    mHost.AddImage("images/comics/one", 4, 0xFFFF0000);
    CComicsPages pages(mHost, Page("p.xml", "<image image=\"images/comics/one\" "
                                            "image_rect=\"10 20 110 70\" pos=\"5 6\">\n"
                                            "<text text=\"3\" pos=\"40 50\"/><texts text=\"4\"/>\n"
                                            "</image>\n<note/>\n"
                                            "<image image_rect=\"1 2 3\" pos=\"7\"/>\n"));
    const auto& items = pages.GetItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].image, mHost.GetImage("images/comics/one"));
    // image_rect is read as left, top, right, bottom: 10 20 110 70 becomes a rectangle at 10, 20
    // of width 110 - 10 = 100 and height 70 - 20 = 50.
    EXPECT_EQ(items[0].source, Dudi::Rect(10, 20, 100, 50));
    EXPECT_FLOAT_EQ(items[0].x, 5);
    EXPECT_FLOAT_EQ(items[0].y, 6);
    ASSERT_EQ(items[0].texts.size(), 1u);
    // The two-item count shows that <note/> is not a panel, and the single caption shows that a
    // <texts> element is not one.
    EXPECT_EQ(items[0].texts[0].text, L"text 3");
    EXPECT_FLOAT_EQ(items[0].texts[0].x, 40);
    EXPECT_FLOAT_EQ(items[0].texts[0].y, 50);
    EXPECT_EQ(items[1].source, Dudi::Rect(0, 0, 1024, 768)) << "three numbers are not a rectangle";
    EXPECT_FLOAT_EQ(items[1].x, 0);
}

TEST_F(ComicsPages, NumbersBeyondAnyScreenLeaveTheirPictureOrTextOutAndNameThePage)
{
    struct Case
    {
        const char* panel;
        const char* report;
    };
    // Each case has a value that no int holds: a width of 2147483647 - (-2147483648) = 4294967295,
    // an x of 9999999999, or a y of -2147483649.
    const Case cases[] = {
        {"<image image_rect=\"-2147483648 0 2147483647 10\"/>",
         "image_rect \"-2147483648 0 2147483647 10\" is out of range; the picture is left out"},
        {"<image image_rect=\"0 0 10 10\" pos=\"9999999999 0\"/>",
         "pos \"9999999999 0\" is out of range; the picture is left out"},
        {"<image><text text=\"1\" pos=\"0 -2147483649\"/><text text=\"2\"/></image>",
         "pos \"0 -2147483649\" is out of range; the text is left out"},
    };
    for (const Case& c : cases)
    {
        std::string log;
        // The sink captures by reference a log that dies with the iteration, so it is reset right
        // after construction and catches only that page's messages.
        platform::SetDebugSink([&](const std::string& line) { log += line; });
        // Each page ends with a panel whose large values still fit an int; it must survive, as the
        // rectangle -1000000 0 2000000 10 at y -1000000.
        const std::string page = Page("p.xml", std::string(c.panel) +
                                                   "<image image_rect=\"-1000000 0 1000000 10\" "
                                                   "pos=\"1000000 -1000000\"/>");
        CComicsPages pages(mHost, page);
        platform::SetDebugSink(nullptr);
        EXPECT_EQ(log, "Comic page " + page + ": " + c.report + "\n") << c.panel;
        const auto& items = pages.GetItems();
        ASSERT_FALSE(items.empty()) << c.panel;
        EXPECT_EQ(items.back().source, Dudi::Rect(-1000000, 0, 2000000, 10)) << c.panel;
        EXPECT_FLOAT_EQ(items.back().y, -1000000) << c.panel;
        // When the bad value is on a caption, the first panel survives with only its second
        // caption, giving two items; a bad picture leaves only the last panel.
        const bool textLeftOut = items.size() == 2;
        if (textLeftOut)
        {
            ASSERT_EQ(items[0].texts.size(), 1u);
            EXPECT_EQ(items[0].texts[0].text, L"text 2");
        }
        else
            EXPECT_EQ(items.size(), 1u) << c.panel;
    }
}

// A page that shows nothing, or a panel without its picture, says which file and why.
TEST_F(ComicsPages, AMissingOrGarbagePageOrPictureIsNamed)
{
    mHost.AddImage("images/comics/one", 4, 0xFFFF0000);
    // The control bytes and the doubled angle bracket make the file unreadable as XML.
    const std::string garbage = mFolder.Write("garbage.xml", "\x01\x02<<page");
    const std::string missingPicture =
        Page("p.xml", "<image image=\"images/comics/one\"/><image image=\"images/comics/none\"/>");
    const struct
    {
        const char* name;
        std::string page;
        std::string report;
    } cases[] = {
        {"MissingPage", mFolder.Path() + "none.xml",
         "XML file " + mFolder.Path() + "none.xml cannot be opened\n"},
        {"GarbagePage", garbage, "XML file " + garbage + " is not well-formed XML"},
        {"MissingPicture", missingPicture,
         "Comic page " + missingPicture +
             ": the picture images/comics/none cannot be loaded; nothing is drawn for it\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string log;
        platform::SetDebugSink([&](const std::string& line) { log += line; });
        CComicsPages pages(mHost, c.page);
        platform::SetDebugSink(nullptr);
        // rfind at 0 tests that the log begins with the report, so later lines are allowed.
        EXPECT_EQ(log.rfind(c.report, 0), 0u) << log;
    }
}

TEST_F(ComicsPages, PanelsFadeInAndHoldOneAfterAnother)
{
    CComicsPages pages(mHost, Page("p.xml", "<image/>\n<image/>\n<image/>\n"));
    for (int i = 0; i < 300; ++i)
        pages.Update();
    // After 300 updates, the first panel's 255-update fade is done but its 500-update hold is not,
    // so the second panel has not started.
    EXPECT_FLOAT_EQ(pages.GetItems()[0].alpha, 255);
    EXPECT_FLOAT_EQ(pages.GetItems()[1].alpha, 0) << "the first panel still holds";
    // 3 x (2.55 s fade + 5 s hold) + 5 s for the page.
    EXPECT_NEAR(300 + UntilEnd(pages), 3 * (255 + 500) + 500, 3);
}

TEST_F(ComicsPages, ClicksShowThePanelThenEndThePage)
{
    CComicsPages pages(mHost, Page("p.xml", "<image/>\n<image/>\n"));
    pages.Update();
    // A click during a fade brings the panel to full alpha at once.
    pages.Advance();
    EXPECT_FLOAT_EQ(pages.GetItems()[0].alpha, 255);
    pages.Update();
    EXPECT_FLOAT_EQ(pages.GetItems()[1].alpha, 1) << "the next panel starts at the next update";
    // This click finishes the second panel, but the page stays up; the last click ends it.
    pages.Advance();
    pages.Update();
    EXPECT_FALSE(pages.Update());
    pages.Advance();
    EXPECT_TRUE(pages.Update()) << "every panel shown: a click ends the page";
}

TEST_F(ComicsPages, PagesChainToTheirNextAndAMissingPageShowsOnlyBlack)
{
    // last.xml exists but nothing links first.xml to it, so only the named next page is followed.
    Page("last.xml", "<image/>\n");
    CComicsPages pages(mHost, Page("first.xml", "", "absent.xml"));
    // The missing page names no next page, so the chain ends there.
    EXPECT_NEAR(UntilEnd(pages), 500 + 500, 2);

    CComicsPages chain(mHost, Page("one.xml", "<image/>\n", "last.xml"));
    // The first click shows the only panel whole, and the second ends the page; the following
    // update opens last.xml with its panel at alpha 0.
    chain.Advance();
    chain.Update();
    chain.Advance();
    EXPECT_FALSE(chain.Update());
    EXPECT_EQ(chain.GetPageFile(), mFolder.Path() + "last.xml");
    ASSERT_EQ(chain.GetItems().size(), 1u);
    EXPECT_FLOAT_EQ(chain.GetItems()[0].alpha, 0);
    EXPECT_NEAR(UntilEnd(chain), 255 + 500 + 500, 2);
}

TEST_F(ComicsPages, InactiveTheyStandStillAndFinishWaits)
{
    CComicsPages pages(mHost, Page("p.xml", "<image/>\n"));
    // Finish is asked for while the host is inactive: updates do nothing until it is active again,
    // and then the first update ends the pages.
    mHost.active = false;
    pages.Finish();
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(pages.Update());
    EXPECT_FLOAT_EQ(pages.GetItems()[0].alpha, 0);
    mHost.active = true;
    EXPECT_TRUE(pages.Update());
}

TEST_F(ComicsPages, APanelDrawsItsPartOfThePictureOnBlackWithItsCaptions)
{
    // The picture is a strip of 4-pixel cells, red then blue. image_rect 4 0 8 4 picks out the
    // blue cell alone, so 4 x 4 = 16 blue pixels land at 10, 12.
    mHost.images["strip"] = std::make_unique<testing_support::CellStrip>(
        4, 4, std::initializer_list<uint32_t>{0xFFFF0000, 0xFF0000FF});
    CComicsPages pages(mHost, Page("p.xml", "<image image=\"strip\" image_rect=\"4 0 8 4\" "
                                            "pos=\"10 12\">\n<text text=\"8\" pos=\"20 30\"/>\n"
                                            "</image>\n"));
    // The click brings the panel to full alpha before the draw, so the colours compare exactly.
    pages.Advance();
    testing_support::MemoryScreen screen(32, 32);
    Dudi::Graphics g(screen.Image());
    pages.Draw(&g);
    // The draw fills the background black, so pixels outside the panel read opaque black.
    EXPECT_EQ(screen.Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(screen.CountNear(Dudi::Rect(10, 12, 4, 4), 0xFF0000FF), 16);
    EXPECT_EQ(screen.Pixel(14, 12), 0xFF000000u) << "only the part named is drawn";
    ASSERT_EQ(mHost.font.mCalls.size(), 1u);
    EXPECT_EQ(mHost.font.mCalls[0], (testing_support::DrawCall{L"text 8", 20, 30, 0xFF000000}));
}

} // namespace
} // namespace comics_testing
