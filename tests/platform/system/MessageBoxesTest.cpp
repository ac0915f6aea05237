/*
 * Checks the headless message-box service. With nothing scripted, Show answers with the first
 * button of the box type. Scripted answers are used first, in the order they were queued. Every
 * shown box is recorded in History with its text, caption and type. The process-wide boxes can be
 * replaced with SetMessageBoxes, and passing nullptr brings back a headless default.
 */
#include "platform/system/MessageBoxes.h"
#include "platform/system/Headless.h"
#include "platform/window/WinCodes.h"

#include <gtest/gtest.h>

namespace
{

using platform::BoxAnswer::Cancel;
using platform::BoxAnswer::No;
using platform::BoxAnswer::Ok;
using platform::BoxAnswer::Retry;
using platform::BoxAnswer::Yes;
namespace BoxType = platform::BoxType;

TEST(MessageBoxes, HeadlessRunsNeverBlockAndAnswerWithTheFirstButton)
{
    // The test process must count as headless, since the expectations below assume that no box
    // waits for a user.
    EXPECT_TRUE(platform::IsHeadless());
    platform::HeadlessMessageBoxes boxes;
    EXPECT_EQ(boxes.Show("t", "c", BoxType::Ok | BoxType::IconError), Ok);
    EXPECT_EQ(boxes.Show("t", "c", BoxType::YesNo), Yes);
    EXPECT_EQ(boxes.Show("t", "c", BoxType::OkCancel), Ok);
    EXPECT_EQ(boxes.Show("t", "c", BoxType::RetryCancel), Retry);
}

TEST(MessageBoxes, ScriptedAnswersAreTakenInTurnAndEveryBoxIsLogged)
{
    platform::HeadlessMessageBoxes boxes;
    boxes.Script(No);
    boxes.Script(Cancel);
    EXPECT_EQ(boxes.Show("Keep it?", "Question", BoxType::YesNo), No);
    EXPECT_EQ(boxes.Show("Go on?", "Question", BoxType::OkCancel), Cancel);
    // Both scripted answers are used up, so this YesNo box falls back to its first button, Yes.
    EXPECT_EQ(boxes.Show("Done", "Info", BoxType::YesNo), Yes);
    const auto history = boxes.History();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].text, "Keep it?");
    EXPECT_EQ(history[1].caption, "Question");
    EXPECT_EQ(history[2].type, BoxType::YesNo);
}

TEST(MessageBoxes, ProcessBoxesAreHeadlessUnlessReplaced)
{
    platform::HeadlessMessageBoxes mine;
    mine.Script(No);
    platform::SetMessageBoxes(&mine);
    EXPECT_EQ(platform::GetMessageBoxes().Show("x", "y", BoxType::YesNo), No);
    platform::SetMessageBoxes(nullptr);
    // After nullptr, GetMessageBoxes no longer returns the test's object, and the fallback below
    // has no script, so it answers Yes.
    EXPECT_NE(&platform::GetMessageBoxes(), static_cast<platform::MessageBoxes*>(&mine));
    EXPECT_EQ(platform::GetMessageBoxes().Show("x", "y", BoxType::YesNo), Yes);
}

} // namespace
