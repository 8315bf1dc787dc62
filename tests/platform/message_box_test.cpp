#include "platform/message_box.h"
#include "platform/message_recorder.h"

#include <gtest/gtest.h>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

TEST(MessageBoxRecorder, KeepsEveryBoxAndAnswersFromItsScript)
{
    platform::MessageRecorder recorder;
    recorder.Answer(MessageAnswer::No);
    EXPECT_EQ(platform::ShowMessageBox("Save changes to COB?", "Zephyd", MessageIcon::Question,
                                       MessageButtons::YesNoCancel),
              MessageAnswer::No);
    EXPECT_EQ(platform::ShowMessageBox("File not found", "Loading"), MessageAnswer::OK);

    ASSERT_EQ(recorder.Messages().size(), 2u);
    const auto& first = recorder.Messages()[0];
    EXPECT_EQ(first.text, "Save changes to COB?");
    EXPECT_EQ(first.title, "Zephyd");
    EXPECT_EQ(first.icon, MessageIcon::Question);
    EXPECT_EQ(first.buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(recorder.Last().icon, MessageIcon::Exclamation);
}

TEST(MessageBoxRecorder, UnscriptedBoxGetsItsDefaultButton)
{
    platform::MessageRecorder recorder;
    EXPECT_EQ(platform::ShowMessageBox("?", "t", MessageIcon::None, MessageButtons::YesNoCancel, 2),
              MessageAnswer::No);
    EXPECT_EQ(platform::ShowMessageBox("?", "t", MessageIcon::None, MessageButtons::RetryCancel, 2),
              MessageAnswer::Cancel);
    EXPECT_EQ(platform::ShowMessageBox("?", "t", MessageIcon::None, MessageButtons::OKCancel, 9),
              MessageAnswer::OK);
}

TEST(MessageBoxRecorder, PutsThePreviousHandlerBack)
{
    platform::MessageRecorder outer;
    {
        platform::MessageRecorder inner;
        platform::ShowMessageBox("inner", "t");
        EXPECT_EQ(inner.Messages().size(), 1u);
    }
    platform::ShowMessageBox("outer", "t");
    ASSERT_EQ(outer.Messages().size(), 1u);
    EXPECT_EQ(outer.Last().text, "outer");
}

TEST(MessageBox, WithoutHandlerAnswersTheDefault)
{
    EXPECT_EQ(platform::ShowMessageBox("no handler", "t", MessageIcon::Question, MessageButtons::YesNo, 2),
              MessageAnswer::No);
}

} // namespace
