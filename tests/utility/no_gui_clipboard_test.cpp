#include "utility/corvisk_binding.h"

#include <gtest/gtest.h>

// A process without a GUI application has no clipboard: the transfers fail
// instead of crashing, and the block of a copy stays held for a later try.
TEST(NoGuiClipboard, CopyAndPasteFail)
{
    ASSERT_TRUE(corvisk::IsAvailable()) << corvisk::LoadError();
    EXPECT_EQ(corvisk::StartClipboardCopy("FramblyImages", 0), 1);
    EXPECT_EQ(corvisk::AddToClipboard("abcd", 4), 1);
    EXPECT_EQ(corvisk::FinishClipboardCopy(), 0);
    EXPECT_EQ(corvisk::AddToClipboard("ef", 2), 1); // the block is still being built
    EXPECT_EQ(corvisk::StartClipboardPaste("FramblyImages", 0), 0);
    EXPECT_EQ(corvisk::FinishClipboardPaste(), 0);
}
