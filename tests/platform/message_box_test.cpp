/*
 * MessageRecorder is installed as the message box handler: it keeps each box's text, title, icon
 * and buttons, and answers from answers queued with Answer, or else with the box's default button.
 * Destroying a recorder puts back the handler it replaced. With no handler, ShowMessageBox writes
 * "[title] text" to stderr and returns the default answer. EscapedControls writes control
 * characters as \xHH, and Kept leaves line breaks and tabs as they are.
 */
#include "platform/message_box.h"
#include "message_recorder.h"
#include "platform/printable_text.h"

#include <gtest/gtest.h>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

TEST(MessageBoxRecorder, KeepsEveryBoxAndAnswersFromItsScript)
{
    platform::MessageRecorder recorder;
    // Only the first box takes the queued No; the second box is unscripted and gets OK.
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
    // A box shown with only text and title gets the Exclamation icon.
    EXPECT_EQ(recorder.Last().icon, MessageIcon::Exclamation);
}

TEST(MessageBoxRecorder, UnscriptedBoxGetsItsDefaultButton)
{
    platform::MessageRecorder recorder;
    // The default button is counted from 1: 2 is No in YesNoCancel and Cancel in RetryCancel, and
    // an out-of-range 9 falls back to the first button, OK.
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
        // The inner box went only to the inner recorder, so the outer recorder sees just the one
        // box shown after the inner recorder is gone.
        EXPECT_EQ(inner.Messages().size(), 1u);
    }
    platform::ShowMessageBox("outer", "t");
    ASSERT_EQ(outer.Messages().size(), 1u);
    EXPECT_EQ(outer.Last().text, "outer");
}

TEST(MessageBox, WithoutHandlerAnswersTheDefault)
{
    // Without a recorder, the default button 2 of YesNo gives No.
    EXPECT_EQ(platform::ShowMessageBox("no handler", "t", MessageIcon::Question, MessageButtons::YesNo, 2),
              MessageAnswer::No);
}

// Text from a file may hold a zero byte or a terminal's escape: the line
// shows all of it, escaped, and keeps its own line breaks.
TEST(MessageBox, WithoutHandlerWritesTheWholeTextToStderrWithItsControlsEscaped)
{
    testing::internal::CaptureStderr();
    using namespace std::string_literals;
    // The s suffix keeps the embedded zero byte, which a plain char pointer would cut off. The
    // expected line escapes NUL, ESC and DEL, turns the UTF-8 form C2 9B of a C1 control into a
    // single \x9B, and keeps the tab and the line breaks.
    platform::ShowMessageBox("Bad \"a\0b\x1B[2J\x7F\xC2\x9B\tc\": refused.\n\nNothing was installed."s, "Deployra");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Deployra] Bad \"a\\x00b\\x1B[2J\\x7F\\x9B\tc\": refused.\n\nNothing was installed.\n");
}

TEST(PrintableText, EscapesControlsAndLeavesOtherCharactersAlone)
{
    // Non-ASCII UTF-8, including the no-break space C2 A0, passes through unchanged.
    EXPECT_EQ(platform::EscapedControls("caf\xC3\xA9 \xE2\x80\xBA\xC2\xA0"), "caf\xC3\xA9 \xE2\x80\xBA\xC2\xA0");
    // By default, newline, carriage return and tab are escaped too, and the C1 control encoded C2
    // 81 becomes \x81.
    EXPECT_EQ(platform::EscapedControls("a\nb\rc\td\x01\xC2\x81"), "a\\x0Ab\\x0Dc\\x09d\\x01\\x81");
    EXPECT_EQ(platform::EscapedControls("a\nb\rc\td", platform::LineBreaks::Kept), "a\nb\rc\td");
    // A UTF-8 lead byte cut off at the end is left as it is.
    EXPECT_EQ(platform::EscapedControls("cut \xC2"), "cut \xC2");
}

} // namespace
