/*
 * Each test here swaps in a URL opener that records every URL instead of launching a viewer, and a
 * MessageRecorder that captures every message box. The tests then call ShowHelpContents and
 * ShowHelpForWord and check which URLs were recorded and which boxes appeared. A missing, empty or
 * folder path gives false and a box, and opens nothing. An HTML file takes the word as its anchor.
 * An opener that returns false makes the call fail with a box.
 */
#include "platform/qt/help_viewer.h"

#include "message_recorder.h"
#include "test_sandbox.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

class HelpViewer : public testing::Test {
protected:
    HelpViewer()
    {
        // The lambda captures this, so it must not outlive the fixture; returning true reports
        // that the desktop opened the URL.
        platform::SetHelpUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    // An empty opener is put back so that no later test calls a lambda holding this destroyed
    // fixture.
    ~HelpViewer() override { platform::SetHelpUrlOpener({}); }

    static QString Sandbox(const std::string& name, const std::string& bytes)
    {
        return QString::fromStdString(testsupport::WriteSandboxFile(name, bytes));
    }

    QList<QUrl> opened;
    platform::MessageRecorder boxes;
};

TEST_F(HelpViewer, AMissingHelpFileGetsABoxAndOpensNothing)
{
    const QString missing = QString::fromStdString(testsupport::SandboxPath("Zephyd.hlp"));
    EXPECT_FALSE(platform::ShowHelpContents(missing));
    EXPECT_FALSE(platform::ShowHelpForWord(missing, QStringLiteral("setv")));
    // An empty path and a folder whose name ends in .hlp both count as a help file that is not
    // installed.
    EXPECT_FALSE(platform::ShowHelpContents(QString()));
    EXPECT_FALSE(platform::ShowHelpContents(QString::fromStdString(testsupport::MakeSandboxFolder("folder.hlp"))));
    EXPECT_TRUE(opened.isEmpty());
    // There is one box for each of the four failed calls; only the first box's text and icon are
    // checked.
    ASSERT_EQ(boxes.Messages().size(), 4u);
    EXPECT_EQ(boxes.Messages()[0].text, "The help file \"" + missing.toStdString() + "\" is not installed.");
    EXPECT_EQ(boxes.Messages()[0].icon, platform::MessageIcon::Exclamation);
}

TEST_F(HelpViewer, ContentsOpenTheFileItself)
{
    const QString help = Sandbox("Zephyd.hlp", "help");
    EXPECT_TRUE(platform::ShowHelpContents(help));
    EXPECT_TRUE(platform::ShowHelpForWord(help, QStringLiteral("setv")));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(help));
    // A word given for a .hlp file is dropped, and the bare file URL is opened.
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(help)) << "only an HTML file has anchors";
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(HelpViewer, AWordIsTheAnchorOfAnHtmlHelpFile)
{
    const QString help = Sandbox("Zephyd.html", "<html></html>");
    // The spaces around the word are trimmed, so " lnum " becomes the fragment "lnum".
    EXPECT_TRUE(platform::ShowHelpForWord(help, QStringLiteral(" lnum ")));
    EXPECT_TRUE(platform::ShowHelpForWord(help, QString()));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].fragment(), QStringLiteral("lnum"));
    EXPECT_EQ(opened[0].adjusted(QUrl::RemoveFragment), QUrl::fromLocalFile(help));
    EXPECT_FALSE(opened[1].hasFragment());
}

TEST_F(HelpViewer, ADesktopWithoutAHandlerSaysSo)
{
    // This replaces the fixture's opener for this test only; the destructor still resets it.
    platform::SetHelpUrlOpener([](const QUrl&) { return false; });
    const QString help = Sandbox("Zephyd.hlp", "help");
    EXPECT_FALSE(platform::ShowHelpContents(help));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "No program on this desktop opens the help file \"" + help.toStdString() + "\".");
}

} // namespace
