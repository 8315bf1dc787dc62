/*
 * Tests the platform file-dialog layer. A scripted answerer stands in for the user and queues
 * answers. The file also covers parsing of "description|patterns" filter strings, the labels,
 * names and match patterns built from them, and how a save dialog completes a typed name with an
 * extension.
 */
#include "platform/file_dialog.h"
#include "file_dialog_answerer.h"

#include <gtest/gtest.h>

namespace {

using platform::FileDialogKind;
using platform::FileDialogRequest;

TEST(FileDialogAnswerer, AnswersInOrderAndKeepsRequests)
{
    platform::FileDialogAnswerer answerer;
    // The second argument is the 1-based filter index reported back with the answer; each
    // ShowFileDialog call takes the next queued answer.
    answerer.Choose("/tmp/a.cob", 2);
    answerer.Cancel();
    answerer.ChooseMany({"/tmp/x.wav", "/tmp/y.wav"});

    FileDialogRequest open;
    open.title = "Open COB";
    open.filter = "COB Files (*.cob)|*.cob|All Files (*.*)|*.*";
    auto first = platform::ShowFileDialog(open);
    ASSERT_TRUE(first.accepted);
    EXPECT_EQ(first.Path(), "/tmp/a.cob");
    EXPECT_EQ(first.filterIndex, 2);

    // The second call takes the queued Cancel, the third the two paths, and the fourth finds
    // nothing queued. All four calls are recorded as requests, cancelled ones included.
    EXPECT_FALSE(platform::ShowFileDialog(open).accepted);
    EXPECT_EQ(platform::ShowFileDialog(open).paths.size(), 2u);
    EXPECT_FALSE(platform::ShowFileDialog(open).accepted) << "an unscripted dialog is cancelled";

    ASSERT_EQ(answerer.Requests().size(), 4u);
    EXPECT_EQ(answerer.Requests()[0].title, "Open COB");
}

TEST(FileDialog, WithoutHandlerIsCancelled)
{
    FileDialogRequest folder;
    folder.kind = FileDialogKind::Folder;
    // With no answerer in scope, the dialog is cancelled.
    EXPECT_FALSE(platform::ShowFileDialog(folder).accepted);
}

TEST(FileDialog, ParsesTheFilterIntoPairs)
{
    // The string alternates description and pattern list, and patterns are split on ';'.
    const auto filters = platform::ParseFileFilter("Sprites (*.spr;*.s16)|*.spr;*.s16|All Files|*.*");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, "Sprites (*.spr;*.s16)");
    EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.spr", "*.s16"}));
    EXPECT_EQ(filters[1].patterns, (std::vector<std::string>{"*.*"}));
    EXPECT_TRUE(platform::ParseFileFilter("").empty());
    // A description with no pattern part after it yields no filter.
    EXPECT_TRUE(platform::ParseFileFilter("dangling").empty());
}

TEST(FileDialog, EachFilterShowsItsPatternsOnce)
{
    // The label appends the patterns in parentheses unless the description already ends with
    // exactly that list; the name drops the list only in that case.
    const struct {
        const char* filter;
        const char* label;
        const char* name;
    } cases[] = {
        {"COB Files (*.cob)|*.cob", "COB Files (*.cob)", "COB Files"},
        {"All Files (*.*)|*.*", "All Files (*.*)", "All Files"},
        {"Creatures Files (*.cob;*.rcb;*.txt)|*.cob;*.rcb;*.txt", "Creatures Files (*.cob;*.rcb;*.txt)",
         "Creatures Files"},
        {"Sprites|*.spr;*.s16", "Sprites (*.spr;*.s16)", "Sprites"},
        // Naming only some of its patterns is not naming them.
        {"SPR Files (*.spr)|*.spr;*.s16", "SPR Files (*.spr) (*.spr;*.s16)", "SPR Files (*.spr)"},
    };
    for (const auto& each : cases) {
        const auto filters = platform::ParseFileFilter(each.filter);
        ASSERT_EQ(filters.size(), 1u) << each.filter;
        EXPECT_EQ(platform::FilterLabel(filters[0]), each.label) << each.filter;
        EXPECT_EQ(platform::FilterName(filters[0]), each.name) << each.filter;
    }
}

TEST(FileDialog, AllFilesMatchesNamesWithoutADot)
{
    const auto filters = platform::ParseFileFilter("All Files (*.*)|*.*|Text (*.txt)|*.txt;*.*");
    // "*.*" becomes "*" so names without a dot also match; other patterns keep their order.
    EXPECT_EQ(platform::MatchingPatterns(filters[0]), (std::vector<std::string>{"*"}));
    EXPECT_EQ(platform::MatchingPatterns(filters[1]), (std::vector<std::string>{"*.txt", "*"}));
}

TEST(FileDialog, DefaultExtensionGoesOnlyOnANameWithoutOne)
{
    const struct {
        const char* path;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"/home/me/mydef", "pkd", "/home/me/mydef.pkd"},
        {"/home/me/mydef", ".pkd", "/home/me/mydef.pkd"},
        {"/home/me/my.def", "pkd", "/home/me/my.def"},
        {"/home/me/mydef.PKD", "pkd", "/home/me/mydef.PKD"},
        {"/home/v1.2/mydef", "pkd", "/home/v1.2/mydef.pkd"},
        {"mydef", "pkd", "mydef.pkd"},
        {"/home/me/mydef", "", "/home/me/mydef"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(platform::WithDefaultExtension(each.path, each.extension), each.expected) << each.path;
}

TEST(FileDialog, SaveDialogsAddTheirDefaultExtensionToTheAnswer)
{
    platform::FileDialogAnswerer answerer;
    FileDialogRequest save;
    save.kind = FileDialogKind::Save;
    save.defaultExtension = "pkd";
    // No filter index is given, so only the request's default extension can apply.
    answerer.Choose("/tmp/mydef");
    EXPECT_EQ(platform::ShowFileDialog(save).Path(), "/tmp/mydef.pkd");

    FileDialogRequest saveAsTyped = save;
    saveAsTyped.defaultExtension.clear();
    answerer.Choose("/tmp/mydef");
    EXPECT_EQ(platform::ShowFileDialog(saveAsTyped).Path(), "/tmp/mydef");

    FileDialogRequest open = save;
    open.kind = FileDialogKind::Open;
    answerer.Choose("/tmp/README");
    // Open dialogs never add an extension.
    EXPECT_EQ(platform::ShowFileDialog(open).Path(), "/tmp/README") << "an existing file is opened as named";
}

TEST(FileDialog, ANameWithoutExtensionTakesThatOfTheChosenType)
{
    FileDialogRequest save;
    save.kind = FileDialogKind::Save;
    save.filter = "ZEP Files (*.zep)|*.zep|Compressed COB Files (*.cob.gz)|*.cob.gz|"
                  "Object Files (*.cob;*.rcb)|*.cob;*.rcb|Any (*.?ep)|*.?ep|All Files (*.*)|*.*";
    save.defaultExtension = "cob";
    const struct {
        const char* typed;
        int filterIndex;
        const char* saved;
    } cases[] = {{"/tmp/ball", 1, "/tmp/ball.zep"},    {"/tmp/ball", 2, "/tmp/ball.cob.gz"},
                 {"/tmp/ball", 3, "/tmp/ball.cob"},    {"/tmp/ball", 4, "/tmp/ball.cob"},
                 {"/tmp/ball", 5, "/tmp/ball.cob"},    {"/tmp/ball", 9, "/tmp/ball.cob"},
                 {"/tmp/ball.rcb", 1, "/tmp/ball.rcb"}};
    platform::FileDialogAnswerer answerer;
    for (const auto& each : cases) {
        answerer.Choose(each.typed, each.filterIndex);
        EXPECT_EQ(platform::ShowFileDialog(save).Path(), each.saved) << each.typed << " " << each.filterIndex;
    }
}

} // namespace
