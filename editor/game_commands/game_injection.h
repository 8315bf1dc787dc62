#pragma once

#include "script_list.h"

#include "scripting/game_link/game_installations.h"

#include <QString>

#include <functional>
#include <vector>

namespace document {
class COB;
}

namespace editor {

// Sending the open document, or scripts of it, to the game its COBType names.
// Every send goes through the game link, which reports its own failures; the
// replies are not used, and an injection goes on with its next send. While it
// runs the windows repaint but take no input; the status line says what is
// being sent and, at the end, how many of the sends the game took.

// Where an injection reports its progress: the window's status line.
using InjectionStatus = std::function<void(const QString& text)>;

// Makes sure every file the selected agent requires is in the Creatures 2
// folders, writing the copies the document carries where one is missing.
// False, after a message, when a name cannot be a file name, its folder is not
// known, a file is neither there nor carried, or a copy cannot be written.
// A file is there where the game under Wine finds it, whatever the case of its
// name; where it holds other bytes than the carried copy it is kept, and one
// box names each such file and its folder.
bool InstallRequiredFiles(const document::COB& cob, const scripting::GameInstallations& games);

// The Inject button of a script list: the selected lines (list rows) of the
// install or object list, each once and top to bottom, or the remover. A
// Creatures 2 document installs its required files first.
void InjectScripts(const document::COB& cob, ScriptList list, std::vector<int> selectedRows, int lineCount,
                   const scripting::GameInstallations& games, const InjectionStatus& status = {});

// The object (or event) scripts, then the install scripts, then "sys: wtop".
void InjectCOB(const document::COB& cob, const scripting::GameInstallations& games,
               const InjectionStatus& status = {});

// The remover alone: no required files, no "sys: wtop".
void SendRemover(const document::COB& cob, const InjectionStatus& status = {});

// Sends "sys: wtop", with which every game start ends.
void BringGameToTop(int game, const InjectionStatus& status = {});

} // namespace editor
