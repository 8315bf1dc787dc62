#pragma once

#include "editor/game_commands/script_list.h"

#include "core/document/cob.h"
#include "platform/file_dialog.h"
#include "scripting/script_editor/script_editor_context.h"

#include <QString>

#include <functional>
#include <string>

class QLineEdit;
class QListWidget;
class QMimeData;
class QWidget;

namespace editor {

// What the document commands need of the main window.
struct DocumentCommandsHost {
    QWidget* window = nullptr;
    std::function<document::COB&()> document;
    std::function<QString()> documentPath; // empty for an untitled document
    std::function<scripting::ScriptEditorContext()> scriptEditor;
    std::function<void()> updateCaption;
    std::function<void()> showCOB;
    std::function<void()> drawPicture;
    std::function<void(const QString&)> setStatus;
    std::function<platform::FileDialogResult(const platform::FileDialogRequest&)> showFileDialog;
};

// The controls of the document view that the commands change.
struct DocumentCommandControls {
    QListWidget* lstInstallScripts = nullptr;
    QListWidget* lstObjectScripts = nullptr;
    QListWidget* lstRemoverScripts = nullptr;
    QListWidget* cboRequiredFiles = nullptr; // the required files' list
    QLineEdit* cboRequiredFilesText = nullptr; // and its edit line
    QLineEdit* txtPictureWidth = nullptr;
    QLineEdit* txtPictureHeight = nullptr;
};

// A script's line in the view's lists: the first 80 characters of its one-line form.
QString ScriptListLine(const std::string& script);

// The name the remover export proposes: the document's path with its object
// file ending replaced by ".rcb"; "Untitled.rcb" for an untitled document.
QString RemoverExportName(const QString& documentPath);

// A Creatures 1 remover file for the selected agent: "<name> Remover",
// quantity 255, the agent's remover script as its one install script.
document::COB BuildRemoverDocument(const document::COB& cob);

// The main window's commands that change the open document from its view.
class DocumentCommands {
public:
    DocumentCommands(DocumentCommandsHost host, DocumentCommandControls controls);

    void AddScript(ScriptList list);
    void EditScript(ScriptList list);
    void DeleteScripts(ScriptList list);
    void ExportRemoverScript();
    void ImportRemoverScript();
    void AddRequiredFile();
    void DeleteRequiredFile();
    void ExportPicture();
    void ImportPicture();
    // A drop on the picture is taken when it carries exactly one file.
    static bool AcceptsPictureDrop(const QMimeData* data);
    bool DropPicture(const QMimeData* data);
    void ShowAuthorInformation();
    void ShowEmbeddedFiles();

private:
    QListWidget* ListOf(ScriptList list) const;
    bool RunScriptEditor(const QString& caption, std::string& script);
    void ImportPictureFrom(const QString& path);

    DocumentCommandsHost host_;
    DocumentCommandControls controls_;
};

} // namespace editor
