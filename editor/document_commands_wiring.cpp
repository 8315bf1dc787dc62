/*
 * Builds a DocumentCommands for the main window and connects the document view's buttons, list
 * double-clicks and picture drops to it. HostOf turns the window into the callbacks the commands
 * call, and each callback reads the window at the time of the call, so the commands follow
 * whichever document is open. Every connected handler first calls StoreActiveControl and runs its
 * command only when that returns true. The handlers hold the window by reference and the commands
 * by raw pointer, so both must stay alive while the view's controls can still emit signals.
 */
#include "document_commands_wiring.h"

#include "document_view.h"
#include "frm_zephyd.h"
#include "picture_view.h"

#include <QListWidget>
#include <QPushButton>

namespace editor {

namespace {

DocumentCommandsHost HostOf(frmZephyd& window)
{
    DocumentCommandsHost host;
    host.window = &window;
    // Fetches CurrentCOB on every call rather than once, so a document opened later is the one the
    // commands change.
    host.document = [&window]() -> document::COB& { return window.CurrentCOB(); };
    host.documentPath = [&window] { return window.CurrentCOBFileName(); };
    // The context is built anew on each call from the current settings and the current document's
    // COB type, so a changed setting or document type takes effect at the next edit.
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

// A button's access key runs its command without moving the focus, so the
// field being edited is committed first.
template <typename Command>
void OnClick(QPushButton* button, frmZephyd& window, DocumentCommands* commands, Command command)
{
    // A null button is skipped, which leaves controls the view lacks unconnected. The button is
    // the connection's context object, so the connection ends when the button is destroyed.
    if (button)
        QObject::connect(button, &QPushButton::clicked, button, [&window, commands, command] {
            if (window.StoreActiveControl())
                command(*commands);
        });
}

void OnDoubleClick(QListWidget* list, frmZephyd& window, DocumentCommands* commands, ScriptList which)
{
    // Works like OnClick, but the handler edits the script list named by which; a null list is
    // skipped.
    if (list)
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [&window, commands, which] {
            if (window.StoreActiveControl())
                commands->EditScript(which);
        });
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
    // Each script list is paired with its own ScriptList value, so a double-click edits a script
    // in the list it came from.
    for (const auto& [list, which] : {std::pair{view.lstInstallScripts, ScriptList::Install},
                                      std::pair{view.lstObjectScripts, ScriptList::Object},
                                      std::pair{view.lstRemoverScripts, ScriptList::Remover}})
        OnDoubleClick(list, window, c, which);
    OnClick(view.cmdAddInstallScript, window, c, [](DocumentCommands& d) { d.AddScript(ScriptList::Install); });
    OnClick(view.cmdAddObjectScript, window, c, [](DocumentCommands& d) { d.AddScript(ScriptList::Object); });
    OnClick(view.cmdEditInstallScript, window, c, [](DocumentCommands& d) { d.EditScript(ScriptList::Install); });
    OnClick(view.cmdEditObjectScript, window, c, [](DocumentCommands& d) { d.EditScript(ScriptList::Object); });
    OnClick(view.cmdEditRemoverScript, window, c, [](DocumentCommands& d) { d.EditScript(ScriptList::Remover); });
    OnClick(view.cmdDeleteInstallScript, window, c, [](DocumentCommands& d) { d.DeleteScripts(ScriptList::Install); });
    OnClick(view.cmdDeleteObjectScript, window, c, [](DocumentCommands& d) { d.DeleteScripts(ScriptList::Object); });
    OnClick(view.cmdDeleteRemoverScript, window, c, [](DocumentCommands& d) { d.DeleteScripts(ScriptList::Remover); });
    OnClick(view.cmdExportRemoverScript, window, c, [](DocumentCommands& d) { d.ExportRemoverScript(); });
    OnClick(view.cmdImportRemoverScript, window, c, [](DocumentCommands& d) { d.ImportRemoverScript(); });
    OnClick(view.cmdAddRequiredFile, window, c, [](DocumentCommands& d) { d.AddRequiredFile(); });
    OnClick(view.cmdDeleteRequiredFile, window, c, [](DocumentCommands& d) { d.DeleteRequiredFile(); });
    OnClick(view.cmdPictureExport, window, c, [](DocumentCommands& d) { d.ExportPicture(); });
    OnClick(view.cmdPictureImport, window, c, [](DocumentCommands& d) { d.ImportPicture(); });
    OnClick(view.cmdAuthorInformation, window, c, [](DocumentCommands& d) { d.ShowAuthorInformation(); });
    OnClick(view.cmdEmbeddedFiles, window, c, [](DocumentCommands& d) { d.ShowEmbeddedFiles(); });
    if (view.picPicture) {
        // The drop test is a static function and needs no commands object; the drop itself goes to
        // DropPicture, and its result is not used here.
        view.picPicture->acceptsDrop = &DocumentCommands::AcceptsPictureDrop;
        QObject::connect(view.picPicture, &PictureView::dropped, view.picPicture, [&window, c](const QMimeData* data) {
            if (window.StoreActiveControl())
                c->DropPicture(data);
        });
    }
    // Ownership passes to the caller, which must keep the object alive as long as the handlers
    // above can fire, since they hold c.
    return commands;
}

} // namespace editor
