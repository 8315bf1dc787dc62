#include "scripting/macro_tools/frm_autoscript.h"
#include "scripting/game_link/game_link.h"

#include "message_recorder.h"
#include "standin_game_process.h"
#include "window_child.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using scripting::frmAutoScript;
using testsupport::ChildOf;

// Two scripts belong to class 2 6 1, at events 0 and 4; the script of class 3 1 2 is one the scans
// of 2 6 1 must not pick up.
constexpr char kWorld[] = "scrp 2 6 1 0,wait 10,endm\n"
                          "scrp 2 6 1 4,snde bell,endm\n"
                          "scrp 3 1 2 9,kill ownr,endm\n";

bool SendThroughTheLink(int game, const QString& macro, QString& reply)
{
    return scripting::SendMacroToCreatures(game, macro, reply);
}

// AutoScript against the stand-in game, through the real game link; only the
// second before each connect is left out.
class AutoScriptStandin : public testing::Test {
protected:
    AutoScriptStandin()
    {
        // The lambda captures this, which is why the destructor replaces it.
        scripting::SetReconnectWait([this](int milliseconds) { waits.push_back(milliseconds); });
        games.Creatures1Installed = true;
        games.Creatures2Installed = true;
    }
    ~AutoScriptStandin() override
    {
        scripting::DisconnectFromCreatures();
        scripting::SetReconnectWait({});
    }

    bool StartGame(int game)
    {
        const QString world = testsupport::WriteWorldFile("world.txt", kWorld);
        return standin.Start({QStringLiteral("--game"), QString::number(game), QStringLiteral("--world"), world});
    }


    // The user asks for class 2 6 1 of a running Creatures 1 as event scripts of the agent.
    void ChooseCreatures1Class261ForTheAgent(frmAutoScript& dialog)
    {
        ChildOf<QRadioButton>(dialog, "optSourceCreatures1")->click();
        ChildOf<QLineEdit>(dialog, "txtFamily")->setText(QStringLiteral("2"));
        ChildOf<QLineEdit>(dialog, "txtGenus")->setText(QStringLiteral("6"));
        ChildOf<QLineEdit>(dialog, "txtSpecies")->setText(QStringLiteral("1"));
        ChildOf<QRadioButton>(dialog, "optTypeCOB")->click();
    }

    void Pick(frmAutoScript& dialog, const char* list, const char* text)
    {
        auto* box = ChildOf<QComboBox>(dialog, list);
        const int index = box->findText(QString::fromLatin1(text));
        ASSERT_GE(index, 0) << list << " " << text;
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    platform::MessageRecorder boxes;
    testsupport::StandinGameProcess standin;
    scripting::GameInstallations games;
    document::COB cob;
    std::vector<int> waits;
};

TEST_F(AutoScriptStandin, Creatures1ScanBuildsTheWorldsEventScripts)
{
    ASSERT_TRUE(StartGame(1)) << standin.Output().toStdString();
    cob.SetCOBType(1);
    frmAutoScript dialog(cob, games, SendThroughTheLink);
    dialog.show();
    ChooseCreatures1Class261ForTheAgent(dialog);
    ChildOf<QPushButton>(dialog, "cmdBuild")->click();

    EXPECT_TRUE(boxes.Empty());
    // A Creatures 1 scan asks events 0 through 72, which makes 73 requests, each preceded by one
    // 1000 ms wait.
    EXPECT_EQ(waits, std::vector<int>(73, 1000));
    EXPECT_EQ(standin.LoggedMacros().size(), 73u);
    ASSERT_EQ(cob.nNumberOfObjectScripts(), 2);
    // The reply's comma-separated commands are stored one per line with CRLF, under the scrp
    // header of the event.
    EXPECT_EQ(cob.aObjectScripts(0), "scrp 2 6 1 0\r\nwait 10\r\nendm");
    EXPECT_EQ(cob.aObjectScripts(1), "scrp 2 6 1 4\r\nsnde bell\r\nendm");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(AutoScriptStandin, Creatures2RemoverFromTheWorldsLists)
{
    ASSERT_TRUE(StartGame(2)) << standin.Output().toStdString();
    cob.SetCOBType(2);
    frmAutoScript dialog(cob, games, SendThroughTheLink);
    dialog.show();
    ChildOf<QRadioButton>(dialog, "optSourceCreatures2")->click();
    Pick(dialog, "cboFamily", "2");
    Pick(dialog, "cboGenus", "6");
    Pick(dialog, "cboSpecies", "1");
    ChildOf<QRadioButton>(dialog, "optTypeRCB")->click();
    ChildOf<QPushButton>(dialog, "cmdBuild")->click();

    EXPECT_TRUE(boxes.Empty());
    // A remover needs no scrp requests: the events come straight from the species list, so only
    // the four gids queries reach the game.
    EXPECT_EQ(standin.LoggedMacros(),
              (std::vector<std::string>{"inst,dde: gids root,endm", "inst,dde: gids fmly 2,endm",
                                        "inst,dde: gids gnus 2 6,endm", "inst,dde: gids spcs 2 6 1,endm"}));
    // Each class is removed with an enum/kill targ/next loop, followed by one scrx per listed
    // event.
    EXPECT_EQ(cob.sRemoverScript(), "inst\r\nenum 2 6 1\r\nkill targ\r\nnext\r\nscrx 2 6 1 0\r\nscrx 2 6 1 4\r\nendm");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(AutoScriptStandin, CancelEscAndTheCloseBoxStopAScanBeforeItsNextRequest)
{
    ASSERT_TRUE(StartGame(1)) << standin.Output().toStdString();
    // The close box cannot close the dialog while a scan runs, so close() returns false; the scan
    // then ends on its own, as after Cancel.
    const std::pair<const char*, std::function<void(frmAutoScript&)>> ways[] = {
        {"Cancel", [this](frmAutoScript& d) { QTest::mouseClick(ChildOf<QPushButton>(d, "cmdCancel"), Qt::LeftButton); }},
        {"Esc", [](frmAutoScript& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Escape); }},
        {"close box", [](frmAutoScript& d) { EXPECT_FALSE(d.close()) << "the scan ends first"; }},
    };
    for (const auto& [way, cancel] : ways) {
        SCOPED_TRACE(way);
        // Each round needs a fresh document so the previous round's scripts do not add up.
        cob = document::COB();
        cob.SetCOBType(1);
        const std::size_t before = standin.LoggedMacros().size();
        frmAutoScript dialog(cob, games, SendThroughTheLink);
        dialog.show();
        ChooseCreatures1Class261ForTheAgent(dialog);
        // During the fifth request's wait the user stops the scan; a click on
        // another choice is refused meanwhile.
        int requests = 0;
        // The wait runs before each request's connect. At the fifth, events 0 to 3 are done and
        // event 4's request is about to go out. The click on the remover option should be refused,
        // and the cancel should take effect after that request.
        scripting::SetReconnectWait([&](int) {
            if (++requests != 5)
                return;
            QTest::mouseClick(ChildOf<QRadioButton>(dialog, "optTypeRCB"), Qt::LeftButton);
            cancel(dialog);
        });
        ChildOf<QPushButton>(dialog, "cmdBuild")->click();

        EXPECT_EQ(requests, 5);
        EXPECT_EQ(standin.LoggedMacros().size() - before, 5u) << "the request under way is finished, no other";
        EXPECT_FALSE(ChildOf<QRadioButton>(dialog, "optTypeRCB")->isChecked());
        // Events 0 through 4 were asked, so both 2 6 1 scripts of the world were found before the
        // stop and stay in the document.
        ASSERT_EQ(cob.nNumberOfObjectScripts(), 2) << "the scripts of events 0 and 4 stay";
        EXPECT_EQ(cob.aObjectScripts(1), "scrp 2 6 1 4\r\nsnde bell\r\nendm");
        EXPECT_TRUE(cob.bChanged());
        EXPECT_TRUE(dialog.isHidden());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(boxes.Empty());
    }
}

} // namespace
