/*
 * These tests check how CreateQtFileDialog turns a pipe-separated list of description|patterns
 * pairs into Qt name filters. The filter index counts from 1 and picks the type selected at first.
 * DialogStartFolder falls back to home when the folder asked for, or the current folder, is gone.
 * In a save dialog, the default suffix follows the chosen type and the request's default
 * extension.
 */
#include "platform/file_dialog.h"
#include "platform/qt/qt_file_dialog.h"
#include "platform/qt/text_codec.h"
#include "test_sandbox.h"
#include "window_child.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using platform::FileDialogKind;
using platform::FileDialogRequest;
using testsupport::ChildOf;

// Converts a UTF-8 literal so it can be compared with Qt's strings.
QString Q(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(QtFileDialog, ListsEachFilterOnceAndMatchesEveryFileUnderAllFiles)
{
    FileDialogRequest request;
    // The Sprites description has no pattern list, and All Files uses *.*.
    request.filter = "COB Files (*.cob)|*.cob|Sprites|*.spr;*.s16|All Files (*.*)|*.*";
    request.filterIndex = 3;
    const auto dialog = platform::CreateQtFileDialog(request);

    // Qt filters list their patterns space-separated in parentheses. Patterns are added to a
    // description that has none, and *.* becomes *, so files with no dot in their name match too.
    EXPECT_EQ(dialog->nameFilters(), (QStringList{Q("COB Files (*.cob)"), Q("Sprites (*.spr *.s16)"), Q("All Files (*)")}));
    const auto* list = ChildOf<QComboBox>(*dialog, "fileTypeCombo");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), Q("COB Files (*.cob)"));
    // The type list shows the patterns with semicolons, unlike the filters Qt matches against.
    EXPECT_EQ(list->itemText(1), Q("Sprites (*.spr;*.s16)"));
    EXPECT_EQ(list->itemText(2), Q("All Files (*.*)"));
    // A filterIndex of 3, counted from 1, selects row 2.
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_EQ(dialog->selectedNameFilter(), Q("All Files (*.*)"));
}

TEST(QtFileDialog, StartsInTheFolderAskedForOrAtHomeWhenItIsGone)
{
    const std::string there = testsupport::MakeSandboxFolder("there");
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.initialFolder = there;
    EXPECT_EQ(platform::DialogStartFolder(request), platform::FromUtf8(there));

    request.initialFolder = testsupport::SandboxPath("gone");
    // A missing initial folder falls back to home.
    EXPECT_EQ(platform::DialogStartFolder(request), QDir::homePath());

    FileDialogRequest picker;
    picker.kind = FileDialogKind::Folder;
    picker.fileName = testsupport::SandboxPath("gone");
    // A folder picker whose fileName is missing starts in the current folder.
    EXPECT_EQ(platform::DialogStartFolder(picker), QDir::currentPath());
}

TEST(QtFileDialog, ARemovedCurrentFolderStartsAtHome)
{
    const std::string doomed = testsupport::MakeSandboxFolder("doomed");
    ASSERT_TRUE(QDir::setCurrent(platform::FromUtf8(doomed)));
    // The process's current folder no longer exists after this.
    ASSERT_EQ(::rmdir(doomed.c_str()), 0);

    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    EXPECT_EQ(platform::DialogStartFolder(request), QDir::homePath());
    request.fileName = doomed + "/Fish.exe";
    const auto dialog = platform::CreateQtFileDialog(request);
    // A file name inside the removed folder does not move the dialog away from home.
    EXPECT_EQ(dialog->directory().absolutePath(), QDir::homePath());
}

TEST(QtFileDialog, ASaveDialogAddsTheExtensionOfTheChosenType)
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.filter = "ZEP Files (*.zep)|*.zep|Compressed COB Files (*.cob.gz)|*.cob.gz|"
                     "Object Files (*.cob;*.rcb)|*.cob;*.rcb|All Files (*.*)|*.*";
    request.filterIndex = 1;
    request.defaultExtension = "cob";
    const auto dialog = platform::CreateQtFileDialog(request);
    auto* list = ChildOf<QComboBox>(*dialog, "fileTypeCombo");
    ASSERT_NE(list, nullptr);
    // A filterIndex of 1 selects the ZEP type, so the suffix is "zep".
    EXPECT_EQ(dialog->defaultSuffix(), Q("zep"));
    // Compressed COB gives the two-part suffix "cob.gz", and All Files falls back to the default
    // extension "cob". Rows are set from last to first, so every change of row is seen.
    const char* expected[] = {"zep", "cob.gz", "cob", "cob"};
    for (int row = 3; row >= 0; --row) {
        list->setCurrentIndex(row);
        EXPECT_EQ(dialog->defaultSuffix(), Q(expected[row])) << row;
    }

    request.defaultExtension.clear();
    // Without a default extension, no suffix is set, even with the ZEP type chosen.
    EXPECT_EQ(platform::CreateQtFileDialog(request)->defaultSuffix(), QString()) << "a name is saved as typed";
}

} // namespace
