#pragma once

#include "editor/game_commands/game_injection.h"

#include <QObject>
#include <QString>

class QAction;
class QListWidget;
class QMenu;

namespace editor {

class frmZephyd;

// The main window's Tools and Help menus and the Inject buttons of its script
// lists: sending the document to a game, starting the games and the other
// programs of the tool set, the tool windows, help and the home page.
class GameToolCommands : public QObject {
    Q_OBJECT

public:
    explicit GameToolCommands(frmZephyd& window);

    // Connects the Inject buttons of the window's document view, once; the
    // constructor does so when the view is built already.
    void ConnectInjectButtons();

    // The programs beside this one, as started from the Tools menu.
    static QString ProgramPath(const QString& fileName);

    void cmdInjectInstallScript_Click();
    void cmdInjectObjectScript_Click();
    void cmdInjectRemoverScript_Click();
    void mnuToolsInjectCOB_Click();
    void mnuToolsRemoveAgent_Click();
    void mnuToolsStartCreatures1_Click();
    void mnuToolsStartCreatures2_Click();
    void mnuToolsNewZephydWindow_Click();
    void mnuToolsFrambly_Click();
    void mnuToolsParcelon_Click();
    void mnuToolsAutoScript_Click();
    void mnuToolsCommandLineInterface_Click();
    void mnuToolsPreferences_Click();
    void mnuHelpHelpTopics_Click();
    void mnuHelpZephydWebHomePage_Click();
    void mnuHelpAbout_Click();

private:
    void BuildToolsMenu();
    void BuildHelpMenu();
    QAction* AddItem(QMenu* menu, const char* name, const char* caption, void (GameToolCommands::*command)());
    void ConnectCommand(QAction* item, void (GameToolCommands::*command)());
    static std::vector<int> SelectedRows(const QListWidget* list);
    InjectionStatus StatusLine();
    // Starts a program of the tool set from the program folder; a box when it cannot start.
    void StartToolProgram(const QString& title, const QString& program);

    frmZephyd& window_;
    bool injectButtonsConnected_ = false;
};

} // namespace editor
