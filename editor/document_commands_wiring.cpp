#include "document_commands_wiring.h"

#include "document_view.h"
#include "frm_zephyd.h"

#include <QListWidget>
#include <QPushButton>

namespace editor {

namespace {

DocumentCommandsHost HostOf(frmZephyd& window)
{
    DocumentCommandsHost host;
    host.window = &window;
    host.document = [&window]() -> document::COB& { return window.CurrentCOB(); };
    host.documentPath = [&window] { return window.CurrentCOBFileName(); };
    host.scriptEditor = [&window] {
        ZephydSettings& settings = window.Settings();
        return scripting::ScriptEditorContext{&window, settings.ScriptEditor, window.CurrentCOB().COBType(),
                                              window.HelpFile(), settings.Games};
    };
    host.updateCaption = [&window] { window.UpdateCaption(); };
    host.showCOB = [&window] { window.ShowCOB(); };
    host.drawPicture = [&window] { window.DrawPicture(); };
    host.setStatus = [&window](const QString& text) { window.SetStatus(text); };
    host.showFileDialog = [&window](const platform::FileDialogRequest& request) {
        return window.ShowFileDialog(request);
    };
    return host;
}

template <typename Command>
void OnClick(QPushButton* button, DocumentCommands* commands, Command command)
{
    if (button)
        QObject::connect(button, &QPushButton::clicked, button, [commands, command] { command(*commands); });
}

void OnDoubleClick(QListWidget* list, DocumentCommands* commands, ScriptList which)
{
    if (list)
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [commands, which] { commands->EditScript(which); });
}

} // namespace

std::unique_ptr<DocumentCommands> ConnectDocumentCommands(frmZephyd& window)
{
    DocumentView& view = window.View();
    auto commands = std::make_unique<DocumentCommands>(
        HostOf(window), DocumentCommandControls{view.lstInstallScripts, view.lstObjectScripts, view.lstRemoverScripts,
                                                view.cboRequiredFiles, view.cboRequiredFilesText, view.txtPictureWidth,
                                                view.txtPictureHeight});
    DocumentCommands* c = commands.get();
    for (const auto& [list, which] : {std::pair{view.lstInstallScripts, ScriptList::Install},
                                      std::pair{view.lstObjectScripts, ScriptList::Object},
                                      std::pair{view.lstRemoverScripts, ScriptList::Remover}})
        OnDoubleClick(list, c, which);
    OnClick(view.cmdAddInstallScript, c, [](DocumentCommands& d) { d.AddScript(ScriptList::Install); });
    OnClick(view.cmdAddObjectScript, c, [](DocumentCommands& d) { d.AddScript(ScriptList::Object); });
    OnClick(view.cmdEditInstallScript, c, [](DocumentCommands& d) { d.EditScript(ScriptList::Install); });
    OnClick(view.cmdEditObjectScript, c, [](DocumentCommands& d) { d.EditScript(ScriptList::Object); });
    OnClick(view.cmdEditRemoverScript, c, [](DocumentCommands& d) { d.EditScript(ScriptList::Remover); });
    OnClick(view.cmdDeleteInstallScript, c, [](DocumentCommands& d) { d.DeleteScripts(ScriptList::Install); });
    OnClick(view.cmdDeleteObjectScript, c, [](DocumentCommands& d) { d.DeleteScripts(ScriptList::Object); });
    OnClick(view.cmdDeleteRemoverScript, c, [](DocumentCommands& d) { d.DeleteScripts(ScriptList::Remover); });
    OnClick(view.cmdExportRemoverScript, c, [](DocumentCommands& d) { d.ExportRemoverScript(); });
    OnClick(view.cmdImportRemoverScript, c, [](DocumentCommands& d) { d.ImportRemoverScript(); });
    OnClick(view.cmdAddRequiredFile, c, [](DocumentCommands& d) { d.AddRequiredFile(); });
    OnClick(view.cmdDeleteRequiredFile, c, [](DocumentCommands& d) { d.DeleteRequiredFile(); });
    OnClick(view.cmdPictureExport, c, [](DocumentCommands& d) { d.ExportPicture(); });
    OnClick(view.cmdPictureImport, c, [](DocumentCommands& d) { d.ImportPicture(); });
    OnClick(view.cmdAuthorInformation, c, [](DocumentCommands& d) { d.ShowAuthorInformation(); });
    OnClick(view.cmdEmbeddedFiles, c, [](DocumentCommands& d) { d.ShowEmbeddedFiles(); });
    return commands;
}

} // namespace editor
