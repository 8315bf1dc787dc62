/*
 * Connects the main window's Tools and Help menus and the Inject buttons of its three script lists
 * to commands. Menu items are made here, or taken from the window where it owns them, and every
 * item runs through ConnectCommand, which first stores the field being edited; the Inject buttons
 * make that check themselves. The injection commands hand three things to the injection functions:
 * the current document, the game installations from the window's settings, and a status callback
 * onto the window's status line. The other items start programs beside this one, open the tool
 * windows and dialogs, or show help.
 */
#include "game_tool_commands.h"

#include "editor/dialogs/frm_preferences.h"
#include "frm_zephyd.h"
#include "editor/game_commands/game_injection.h"

#include "core/ui_common/frm_about.h"
#include "core/ui_common/home_page.h"
#include "platform/message_box.h"
#include "platform/qt/help_viewer.h"
#include "platform/qt/program_start.h"
#include "platform/qt/text_codec.h"
#include "scripting/macro_tools/frm_autoscript.h"
#include "scripting/macro_tools/frm_command_line_interface.h"
#include "scripting/game_link/game_link.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <vector>

namespace editor {

// The window is the QObject parent, so this object is deleted with it. If the document view has no
// Inject buttons yet, ConnectInjectButtons returns without setting its flag, so a later call still
// connects them.
GameToolCommands::GameToolCommands(frmZephyd& window) : QObject(&window), window_(window)
{
    BuildToolsMenu();
    BuildHelpMenu();
    ConnectInjectButtons();
}

QString GameToolCommands::ProgramPath(const QString& fileName)
{
    return platform::FileBesideThisProgram(fileName);
}

// The caption is UTF-8 and its & marks the mnemonic: "P&arcelon..." is reached with Alt+A.
QAction* GameToolCommands::AddItem(QMenu* menu, const char* name, const char* caption,
                                   void (GameToolCommands::*command)())
{
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QLatin1String(name));
    ConnectCommand(item, command);
    return item;
}

// Every item commits the field being edited first and stops where it refuses
// its text, so that no command goes on as if that text had not been typed.
void GameToolCommands::ConnectCommand(QAction* item, void (GameToolCommands::*command)())
{
    // The lambda keeps the member pointer and is tied to this object, so the connection goes when
    // this object does.
    connect(item, &QAction::triggered, this, [this, command] {
        if (window_.StoreActiveControl())
            (this->*command)();
    });
}

void GameToolCommands::BuildToolsMenu()
{
    QMenu* tools = window_.mnuTools();
    // The window owns the items whose state it sets; they go first.
    const struct {
        QAction* item;
        const char* name;
        const char* caption;
        void (GameToolCommands::*command)();
    } owned[] = {
        {window_.mnuToolsStartCreatures1(), "mnuToolsStartCreatures1", "Start Creatures &1",
         &GameToolCommands::mnuToolsStartCreatures1_Click},
        {window_.mnuToolsStartCreatures2(), "mnuToolsStartCreatures2", "Start Creatures &2",
         &GameToolCommands::mnuToolsStartCreatures2_Click},
        {window_.mnuToolsInjectCOB(), "mnuToolsInjectCOB", "&Inject COB", &GameToolCommands::mnuToolsInjectCOB_Click},
        {window_.mnuToolsRemoveAgent(), "mnuToolsRemoveAgent", "&Remove Agent",
         &GameToolCommands::mnuToolsRemoveAgent_Click},
    };
    for (const auto& entry : owned) {
        if (entry.item->objectName().isEmpty())
            entry.item->setObjectName(QLatin1String(entry.name));
        if (entry.item->text().isEmpty())
            entry.item->setText(QString::fromUtf8(entry.caption));
        tools->addAction(entry.item);
        ConnectCommand(entry.item, entry.command);
    }
    tools->addSeparator()->setObjectName(QStringLiteral("mnuToolsSeparator1"));
    AddItem(tools, "mnuToolsNewZephydWindow", "New &Zephyd Window...", &GameToolCommands::mnuToolsNewZephydWindow_Click);
    AddItem(tools, "mnuToolsFrambly", "&Frambly...", &GameToolCommands::mnuToolsFrambly_Click);
    AddItem(tools, "mnuToolsAutoScript", "&AutoScript...", &GameToolCommands::mnuToolsAutoScript_Click);
    AddItem(tools, "mnuToolsCommandLineInterface", "C&ommand Line Interface...",
            &GameToolCommands::mnuToolsCommandLineInterface_Click);
    AddItem(tools, "mnuToolsParcelon", "P&arcelon...", &GameToolCommands::mnuToolsParcelon_Click);
    tools->addSeparator()->setObjectName(QStringLiteral("mnuToolsSeparator2"));
    AddItem(tools, "mnuToolsPreferences", "Pre&ferences...", &GameToolCommands::mnuToolsPreferences_Click);
}

void GameToolCommands::BuildHelpMenu()
{
    QMenu* help = window_.mnuHelp();
    QAction* topics = AddItem(help, "mnuHelpHelpTopics", "Help &Topics", &GameToolCommands::mnuHelpHelpTopics_Click);
    // F1 opens the help contents while the menu's window has focus.
    topics->setShortcut(QKeySequence(Qt::Key_F1));
    QMenu* web = help->addMenu(QStringLiteral("Zephyd on the Web"));
    web->setObjectName(QStringLiteral("mnuHelpZephydWeb"));
    AddItem(web, "mnuHelpZephydWebHomePage", "Home Page", &GameToolCommands::mnuHelpZephydWebHomePage_Click);
    help->addSeparator()->setObjectName(QStringLiteral("mnuHelpSeparator"));
    AddItem(help, "mnuHelpAbout", "&About...", &GameToolCommands::mnuHelpAbout_Click);
}

void GameToolCommands::ConnectInjectButtons()
{
    DocumentView& view = window_.View();
    // Returns at once when already connected, or while the view's install button does not exist
    // yet; the flag keeps clicked from being connected twice, which would run each handler twice
    // per click.
    if (injectButtonsConnected_ || !view.cmdInjectInstallScript)
        return;
    injectButtonsConnected_ = true;
    connect(view.cmdInjectInstallScript, &QPushButton::clicked, this, &GameToolCommands::cmdInjectInstallScript_Click);
    connect(view.cmdInjectObjectScript, &QPushButton::clicked, this, &GameToolCommands::cmdInjectObjectScript_Click);
    connect(view.cmdInjectRemoverScript, &QPushButton::clicked, this, &GameToolCommands::cmdInjectRemoverScript_Click);
}

InjectionStatus GameToolCommands::StatusLine()
{
    // The callback holds this, so it must not be called after this object is gone; each call
    // replaces the status text.
    return [this](const QString& text) { window_.SetStatus(text); };
}

std::vector<int> GameToolCommands::SelectedRows(const QListWidget* list)
{
    std::vector<int> rows;
    // Rows are collected in ascending order, so scripts go top to bottom; an empty list or no
    // selection gives an empty vector.
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            rows.push_back(row);
    }
    return rows;
}

void GameToolCommands::cmdInjectInstallScript_Click()
{
    // The buttons are connected to clicked directly, not through ConnectCommand, so each Inject
    // handler stores the edited field itself.
    if (!window_.StoreActiveControl())
        return;
    QListWidget* list = window_.View().lstInstallScripts;
    // A Creatures 2 agent has its one install script on line 0.
    if (window_.CurrentCOB().COBType() == 2 && list->count() > 0 && list->currentRow() <= 0) {
        // currentRow() is -1 when no row is current, so -1 or 0 both make row 0 current and
        // selected, and SelectedRows then holds at least 0. With row 3 current nothing is forced.
        list->setCurrentRow(0);
        list->item(0)->setSelected(true);
    }
    InjectScripts(window_.CurrentCOB(), ScriptList::Install, SelectedRows(list), list->count(),
                  window_.Settings().Games, StatusLine());
}

void GameToolCommands::cmdInjectObjectScript_Click()
{
    if (!window_.StoreActiveControl())
        return;
    QListWidget* list = window_.View().lstObjectScripts;
    InjectScripts(window_.CurrentCOB(), ScriptList::Object, SelectedRows(list), list->count(),
                  window_.Settings().Games, StatusLine());
}

void GameToolCommands::cmdInjectRemoverScript_Click()
{
    if (!window_.StoreActiveControl())
        return;
    // The remover is not picked from a list, so no rows and a count of zero are passed.
    InjectScripts(window_.CurrentCOB(), ScriptList::Remover, {}, 0, window_.Settings().Games, StatusLine());
}

void GameToolCommands::mnuToolsInjectCOB_Click()
{
    // Menu items reach here through ConnectCommand, which has stored the edited field already.
    InjectCOB(window_.CurrentCOB(), window_.Settings().Games, StatusLine());
}

void GameToolCommands::mnuToolsRemoveAgent_Click()
{
    SendRemover(window_.CurrentCOB(), StatusLine());
}

// StartCreatures1 also answers true when no command line was found and nothing was started; the
// top command is then sent anyway.
void GameToolCommands::mnuToolsStartCreatures1_Click()
{
    // A game that did not start is not there to bring to the top.
    if (StartCreatures1(window_.Settings().Games))
        BringGameToTop(1, StatusLine());
}

void GameToolCommands::mnuToolsStartCreatures2_Click()
{
    // Connecting creates the game's automation object; nothing is started here.
    BringGameToTop(2, StatusLine());
}

void GameToolCommands::StartToolProgram(const QString& title, const QString& program)
{
    // An empty program path is reported as an unknown program folder.
    if (program.isEmpty()) {
        platform::ShowMessageBox(platform::ToUtf8(title) +
                                     " could not be started: the folder of this program could not be found.",
                                 "Zephyd", platform::MessageIcon::Exclamation);
        return;
    }
    // The program starts with no arguments, in its own folder; success ends here, and failure
    // falls through to the box naming the path.
    if (platform::StartProgram(program, {}, QFileInfo(program).absolutePath()))
        return;
    platform::ShowMessageBox(platform::ToUtf8(title) + " could not be started: " + platform::ToUtf8(program), "Zephyd",
                             platform::MessageIcon::Exclamation);
}

void GameToolCommands::mnuToolsNewZephydWindow_Click()
{
    // A new window is a second process of this same program file.
    StartToolProgram(QStringLiteral("Zephyd"), platform::ThisProgramFile());
}

void GameToolCommands::mnuToolsFrambly_Click()
{
    StartToolProgram(QStringLiteral("Frambly"), ProgramPath(QStringLiteral("frambly")));
}

void GameToolCommands::mnuToolsParcelon_Click()
{
    StartToolProgram(QStringLiteral("Parcelon"), ProgramPath(QStringLiteral("parcelon")));
}

void GameToolCommands::mnuToolsAutoScript_Click()
{
    // The tool gets the current document, the game folders, and SendMacroToCreatures as its way to
    // send to a game.
    scripting::frmAutoScript::Open(&window_, window_.CurrentCOB(), window_.Settings().Games,
                                   scripting::SendMacroToCreatures);
    // AutoScript may have added scripts or an agent.
    window_.ShowCOB();
}

void GameToolCommands::mnuToolsCommandLineInterface_Click()
{
    ZephydSettings& settings = window_.Settings();
    scripting::frmCommandLineInterface::Open(&window_, settings.CLIAlwaysOnTop, settings.UseCreaturesVersion,
                                             window_.HelpFile(), scripting::SendMacroToCreatures);
}

void GameToolCommands::mnuToolsPreferences_Click()
{
    // The dialog edits the window's own settings object and runs modally; nothing here saves those
    // settings when it closes.
    frmPreferences preferences(window_.Settings(), &window_);
    preferences.exec();
}

void GameToolCommands::mnuHelpHelpTopics_Click()
{
    platform::ShowHelpContents(window_.HelpFile());
}

void GameToolCommands::mnuHelpZephydWebHomePage_Click()
{
    ui_common::OpenHomePage();
}

void GameToolCommands::mnuHelpAbout_Click()
{
    ui_common::frmAbout about(QStringLiteral("Zephyd"), ui_common::BuildVersion(), &window_);
    about.exec();
}

} // namespace editor
