/*
 * Checks the notice for copies kept beside a document: it names at most the first ten copies, each
 * on a line of its own, and adds one line that counts the rest.
 */
#include "core/ui_common/document_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Makes count paths numbered from 1 upwards, each different, so that each one can be looked for in
// the notice.
std::vector<std::string> Copies(int count)
{
    std::vector<std::string> copies;
    for (int i = 1; i <= count; ++i)
        copies.push_back("/home/author/objects/.drovane-kept-12-" + std::to_string(i));
    return copies;
}

// However many copies the folders hold, the notice names at most ten and counts the rest, so that its box fits.
TEST(KeptCopiesNotice, NamesTheFirstTenCopiesAndCountsTheRest)
{
    const struct {
        int copies;
        int named;
        const char* more;
    } cases[] = {
        {1, 1, nullptr},
        {10, 10, nullptr},
        {11, 10, "(and 1 more named like these)"},
        {9999, 10, "(and 9989 more named like these)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.copies);
        const std::vector<std::string> copies = Copies(test.copies);
        const std::string notice = ui_common::KeptCopiesNotice("/home/author/objects/fish.cob", copies);
        // Each copy is looked for together with its newline, so copy 1 is not found inside copy
        // 10; 9999 copies leave 9989 to be counted.
        for (int i = 0; i < test.copies; ++i)
            EXPECT_EQ(notice.find(copies[i] + "\n") != std::string::npos, i < test.named) << copies[i];
        EXPECT_EQ(notice.find(" more named like these") != std::string::npos, test.more != nullptr);
        if (test.more != nullptr) {
            EXPECT_NE(notice.find(std::string("\n") + test.more + "\n"), std::string::npos);
        }
    }
}

} // namespace
