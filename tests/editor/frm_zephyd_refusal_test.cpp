// A field that refused a text the file cannot hold keeps it until it is
// mended, and nothing the main window offers goes round that: every menu
// item, button, the agent list, a script's double click, a dropped picture and
// the close box meet the same refusal, wherever the focus has gone since.
#include "zephyd_window_fixture.h"
#include "url_catcher.h"

#include "editor/document_commands_wiring.h"
#include "editor/picture_view.h"
#include "platform/file_io.h"
#include "platform/qt/help_viewer.h"
#include "platform/qt/program_start.h"
#include "scripting/game_link/game_link.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::ZephydWindow;

// kTyped is UTF-8 text pasted into the description. kRefusal is the exact text every box must
// show, naming the one character of kTyped the field refuses.
const char* const kTyped = "\xc3\x84pfel \xe2\x82\xac \xc5\x91 \xe6\x97\xa5";
const char* const kRefusal = "The character \"\xc5\x91\" (U+0151) cannot be stored: the games' files hold only Western "
                             "European (Windows-1252) characters.";

// Whatever the commands would open or start instead of refusing: file dialogs
// (the answerer keeps them), modal windows, programs, help and web pages.
class WhatCommandsReach : public QObject {
public:
    WhatCommandsReach()
    {
        // The program starter and help opener are swapped for recorders, keeping the ones before
        // them for the destructor to put back.
        previousStarter_ =
            platform::SetProgramStarter([this](const QString& program, const QStringList&, const QString&) {
                reached.push_back("program " + program.toStdString());
                return true;
            });
        previousHelp_ = platform::SetHelpUrlOpener([this](const QUrl& url) {
            reached.push_back("help " + url.toString().toStdString());
            return true;
        });
        // The game link's reconnect wait returns at once, so no command waits on it.
        previousWait_ = scripting::SetReconnectWait([](int) {});
        // A zero-interval timer checks for a modal widget on each pass of the event loop, records
        // it by object name and closes it, so that no modal dialog can block the test.
        modalWatch_.setInterval(0);
        connect(&modalWatch_, &QTimer::timeout, this, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                reached.push_back("window " + modal->objectName().toStdString());
                modal->close();
            }
        });
        modalWatch_.start();
    }
    ~WhatCommandsReach() override
    {
        platform::SetProgramStarter(previousStarter_);
        platform::SetHelpUrlOpener(previousHelp_);
        scripting::SetReconnectWait(previousWait_);
    }

    // Joins what was recorded directly with the addresses caught by the http and https catchers,
    // each as a "url ..." entry.
    std::vector<std::string> Reached() const
    {
        std::vector<std::string> all = reached;
        for (const testsupport::UrlCatcher* catcher : {&web_, &secureWeb_})
            for (const QUrl& url : catcher->Opened())
                all.push_back("url " + url.toString().toStdString());
        return all;
    }

    std::vector<std::string> reached;

private:
    testsupport::UrlCatcher web_{QStringLiteral("http")};
    testsupport::UrlCatcher secureWeb_{QStringLiteral("https")};

    QTimer modalWatch_;
    platform::ProgramStarter previousStarter_;
    platform::HelpUrlOpener previousHelp_;
    scripting::ReconnectWait previousWait_;
};

// The window as the author left it: a Creatures 2 file of two agents open, a
// recent file beside it, both games known, every command to hand, and a
// description refused and left for another box.
struct RefusedWindow {
    // Members are built in this order: reach first, so its hooks exist before the window does,
    // then the commands, which need w.window.
    WhatCommandsReach reach;
    ZephydWindow w;
    std::unique_ptr<editor::DocumentCommands> commands = editor::ConnectDocumentCommands(w.window);
    std::string file;
    std::string bytes;
    std::size_t dialogsBefore = 0;

    explicit RefusedWindow(const std::string& other, const std::string& path) : file(path)
    {
        scripting::GameInstallations& games = w.window.Settings().Games;
        // Both games count as installed, with the Creatures 1 folder in the sandbox, so commands
        // that depend on a game do not stop early for another reason.
        games.Creatures1Installed = games.Creatures2Installed = true;
        games.Creatures1Directory = QString::fromStdString(testsupport::SandboxPath(""));
        // The other file is opened first, so it is a recent file beside the document the test
        // works on.
        w.Open(other);
        w.Open(file);
        // The file's bytes are kept, so each run can show that nothing was written to it.
        EXPECT_TRUE(platform::ReadWholeFile(file, bytes));
        w.v().lstObjectScripts->setCurrentRow(0);
        Description()->setFocus();
        // The pasted text replaces the whole description, and the field refuses it.
        QApplication::clipboard()->setText(QString::fromUtf8(kTyped));
        QTest::keyClick(Description(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Description(), Qt::Key_V, Qt::ControlModifier);
        // Another window came to the front and went: the focus came back elsewhere.
        w.v().txtInjectionDelay->setFocus(Qt::ActiveWindowFocusReason);
        QCoreApplication::processEvents();
        // The boxes and records from setting up are cleared, and the dialog count is kept, so the
        // checks see only what a command caused.
        w.messages.Clear();
        reach.reached.clear();
        dialogsBefore = w.dialogs.Requests().size();
    }

    ~RefusedWindow()
    {
        // A window a command opened in spite of the refusal goes with the test's window.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top != &w.window && top->isVisible())
                top->close();
        }
        QCoreApplication::processEvents();
    }

    QPlainTextEdit* Description() { return w.v().txtDescription; }
};

struct Command {
    std::string name;
    std::function<void(RefusedWindow&)> run;
};

std::vector<QAction*> MenuItems(QMenu* menu)
{
    // Submenus are walked recursively. Separators and hidden items are skipped, since they are no
    // commands.
    std::vector<QAction*> items;
    for (QAction* item : menu->actions()) {
        if (item->menu() != nullptr) {
            const std::vector<QAction*> inner = MenuItems(item->menu());
            items.insert(items.end(), inner.begin(), inner.end());
        } else if (!item->isSeparator() && item->isVisible()) {
            items.push_back(item);
        }
    }
    return items;
}

QString Described(QAction* item)
{
    // The object name is preferred, and the text is used when there is none.
    return item->objectName().isEmpty() ? item->text() : item->objectName();
}

// Every command of the window, found in the window itself so that a new one is walked too.
std::vector<Command> EveryCommand(RefusedWindow& sample)
{
    std::vector<Command> commands;
    const QList<QAction*> menus = sample.w.window.menuBar()->actions();
    for (int m = 0; m < menus.size(); ++m) {
        const std::vector<QAction*> items = MenuItems(menus[m]->menu());
        for (std::size_t i = 0; i < items.size(); ++i)
            commands.push_back({"menu " + Described(items[i]).toStdString(), [m, i](RefusedWindow& r) {
                                    QAction* item = MenuItems(r.w.window.menuBar()->actions()[m]->menu())[i];
                                    item->setEnabled(true);
                                    item->trigger();
                                }});
    }
    const QList<QAbstractButton*> buttons = sample.w.window.findChildren<QAbstractButton*>();
    for (qsizetype b = 0; b < buttons.size(); ++b) {
        if (qobject_cast<QMenu*>(buttons[b]->parentWidget()) != nullptr || buttons[b]->text().isEmpty())
            continue; // the window's own pieces (tab scrollers and the like) are no commands
        // Buttons are captured by their index in findChildren order, which is assumed to be the
        // same in every RefusedWindow.
        commands.push_back({"button " + buttons[b]->text().toStdString(), [b](RefusedWindow& r) {
                                QAbstractButton* button = r.w.window.findChildren<QAbstractButton*>()[b];
                                button->setEnabled(true);
                                button->click();
                            }});
    }
    for (const auto& [name, list] : {std::pair{"install", &editor::DocumentView::lstInstallScripts},
                                      std::pair{"object", &editor::DocumentView::lstObjectScripts},
                                      std::pair{"remover", &editor::DocumentView::lstRemoverScripts}})
        commands.push_back({std::string("double click on the ") + name + " scripts", [list](RefusedWindow& r) {
                                QListWidget* l = r.w.v().*list;
                                // Double clicks are emitted directly on the first item of the
                                // list, chosen by a pointer to member so the lookup happens in
                                // each run's own window.
                                emit l->itemDoubleClicked(l->item(0));
                            }});
    commands.push_back({"choosing the other agent", [](RefusedWindow& r) {
                            QComboBox* combo = r.w.v().cboAgentName;
                            // The signal is emitted after the index changes, as a user's choice in
                            // the combo box would do.
                            combo->setCurrentIndex(1);
                            emit combo->activated(1);
                        }});
    commands.push_back({"dropping a picture", [](RefusedWindow& r) {
                            QMimeData data;
                            data.setUrls({QUrl::fromLocalFile(QString::fromStdString(r.file))});
                            // The file itself is dropped as a URL through the picture view's drop
                            // signal. The data lives on the stack for the length of the emit.
                            emit r.w.v().picPicture->dropped(&data);
                        }});
    // close() must return false: the window refuses to close.
    commands.push_back({"the close box", [](RefusedWindow& r) { EXPECT_FALSE(r.w.window.close()); }});
    return commands;
}

TEST(FrmZephydRefusal, EveryCommandMeetsTheRefusalUntilTheFieldIsMended)
{
    const std::string other = testsupport::WriteCreatures1File("other.cob", "Ball");
    const std::string file = testsupport::WriteCreatures2File("agents.cob", {"First", "Second"});
    std::vector<Command> commands;
    {
        // The sample window is used only to list the commands, and is destroyed before any of them
        // runs.
        RefusedWindow sample(other, file);
        commands = EveryCommand(sample);
    }
    // A floor of 40 commands catches a walk that finds too few, which would make the test pass on
    // nothing.
    ASSERT_GT(commands.size(), 40u);
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        // A fresh refused window for each command, so no command's effects reach the next one.
        RefusedWindow r(other, file);
        command.run(r);
        QCoreApplication::processEvents();

        // At least one box must appear, and every box must be the refusal.
        EXPECT_FALSE(r.w.messages.Empty());
        for (const platform::MessageBoxRequest& box : r.w.messages.Messages())
            EXPECT_EQ(box.text, kRefusal);
        // No new file dialog, nothing started or opened, and no dialog left showing.
        EXPECT_EQ(r.w.dialogs.Requests().size(), r.dialogsBefore);
        EXPECT_EQ(r.reach.Reached(), std::vector<std::string>());
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top != &r.w.window && qobject_cast<QDialog*>(top) != nullptr) {
                EXPECT_FALSE(top->isVisible()) << top->objectName().toStdString();
            }
        }
        EXPECT_TRUE(r.w.window.isVisible());
        // The focus is back in the description, the pasted text is intact, and the refused
        // character is selected.
        EXPECT_EQ(QApplication::focusWidget(), r.Description());
        EXPECT_EQ(r.Description()->toPlainText(), QString::fromUtf8(kTyped));
        EXPECT_EQ(r.Description()->textCursor().selectedText(), QString::fromUtf8("\xc5\x91"));
        EXPECT_FALSE(r.w.cob().bChanged());
        // The document is as it was loaded: Creatures 2, two agents, the first selected, its
        // description unchanged, and the bytes on disk the same.
        EXPECT_EQ(r.w.cob().COBType(), 2);
        EXPECT_EQ(r.w.cob().NumberOfAgents(), 2);
        EXPECT_EQ(r.w.cob().SelectedAgent(), 0);
        EXPECT_EQ(r.w.cob().sCOBDescription(), std::optional<std::string>("About First"));
        std::string bytes;
        EXPECT_TRUE(platform::ReadWholeFile(file, bytes));
        EXPECT_EQ(bytes, r.bytes);
    }
}

// Mended, the field is committed and the command goes ahead as ever.
TEST(FrmZephydRefusal, OnceMendedTheCommandGoesAhead)
{
    const std::string other = testsupport::WriteCreatures1File("other.cob", "Ball");
    const std::string file = testsupport::WriteCreatures2File("agents.cob", {"First", "Second"});
    RefusedWindow r(other, file);
    r.Description()->setFocus();
    // Replacing the refused text with plain letters mends the field. The save then writes the new
    // description with no box.
    QTest::keyClick(r.Description(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(r.Description(), QStringLiteral("Apfel"));
    r.w.window.mnuFileSave()->trigger();
    EXPECT_TRUE(r.w.messages.Empty());
    EXPECT_EQ(testsupport::ReadBack(file).sCOBDescription(), std::optional<std::string>("Apfel"));
}

} // namespace
