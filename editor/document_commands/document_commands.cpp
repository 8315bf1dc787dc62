/*
 * Carries out the main editor's document commands for a host window: adding, editing and deleting
 * install, object and remover scripts, exporting and importing a remover as a separate object
 * file, editing the required file list, exporting and importing the picture (also by dropping a
 * file), and opening the author and embedded file dialogs. DocumentCommands keeps the host, which
 * provides the document, file dialogs, status text and window, and a set of controls that it keeps
 * in step with the document. Each command changes the document first, then mirrors the change in
 * its control, and marks the document changed.
 */
#include "document_commands.h"

#include "editor/dialogs/frm_author_information.h"
#include "editor/dialogs/frm_embedded_files.h"

#include "core/document/object_file_names.h"
#include "core/document/script_forms.h"
#include "core/ui_common/game_text.h"
#include "platform/message_box.h"
#include "platform/qt/text_codec.h"
#include "scripting/script_editor/edit_script.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace editor {

namespace {

using platform::FileDialogKind;
using platform::FileDialogRequest;

constexpr unsigned SaveFlags = 0x280806;
constexpr unsigned OpenFlags = 0x281804;

// The export writes a plain file, so no compressed form is offered.
const char* const RemoverExportFilter =
    "ZEP Files (*.zep)|*.zep|COB Files (*.cob)|*.cob|RCB Files (*.rcb)|*.rcb|All Files (*.*)|*.*";
// The proposed name is a remover file's, so its type is the one offered.
constexpr int RemoverExportFilterIndex = 3;
// Label|pattern pairs numbered from 1, as RemoverExportFilterIndex 3 picking RCB shows; the import
// opens on 2, ZEP Files.
const char* const RemoverImportFilter = "All Object Files (*.zep;*.cob;*.rcb)|*.zep;*.cob;*.rcb|ZEP Files (*.zep)|*.zep|"
                                        "COB Files (*.cob)|*.cob|RCB Files (*.rcb)|*.rcb|All Files (*.*)|*.*";
const char* const PictureExportFilter =
    "C1 Sprite Files (*.spr)|*.spr|C2 Sprite Files (*.s16)|*.s16|Windows Bitmap Files (*.bmp)|*.bmp";
const char* const PictureImportFilter = "All Picture Files (*.spr;*.s16;*.bmp)|*.spr;*.s16;*.bmp|"
                                        "Sprite Files (*.spr;*.s16)|*.spr;*.s16|Windows Bitmap Files (*.bmp)|*.bmp";

// Fills a dialog request; the file name is passed as UTF-8.
FileDialogRequest Request(FileDialogKind kind, const char* title, const char* filter, int index,
                          const QString& fileName = {})
{
    FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.filter = filter;
    request.filterIndex = index;
    request.fileName = platform::ToUtf8(fileName);
    // Save requests get SaveFlags and every other kind gets OpenFlags.
    request.flags = kind == FileDialogKind::Save ? SaveFlags : OpenFlags;
    return request;
}

QString CaptionOf(ScriptList list)
{
    switch (list) {
    case ScriptList::Install: return QStringLiteral("Install Script");
    case ScriptList::Object: return QStringLiteral("Object Script");
    case ScriptList::Remover: return QStringLiteral("Remover Script");
    }
    return {};
}

// The rows of the selected lines, last first, so each removal leaves the rest in place.
std::vector<int> SelectedRowsLastFirst(const QListWidget* list)
{
    std::vector<int> rows;
    for (const QListWidgetItem* item : list->selectedItems())
        rows.push_back(list->row(item));
    // Descending order. For example, with rows 1 and 4 selected, deleting 4 first leaves row 1 in
    // place; in ascending order, deleting 1 would shift row 4 to row 3.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    return rows;
}

void SetLine(QListWidget* list, int row, const QString& text)
{
    if (QListWidgetItem* item = list->item(row))
        item->setText(text);
}

bool ConfirmDelete(const std::string& text, const std::string& title)
{
    // Anything but OK counts as a refusal.
    return platform::ShowMessageBox(text, title, platform::MessageIcon::Question,
                                    platform::MessageButtons::OKCancel) == platform::MessageAnswer::OK;
}

// Shows a status text and the wait cursor for its lifetime. processEvents lets both appear before
// the blocking work starts, and the destructor restores the cursor and the "Ready..." text on
// every exit path. The host must outlive it.
class HourglassStatus {
public:
    HourglassStatus(const DocumentCommandsHost& host, const QString& text) : host_(host)
    {
        host_.setStatus(text);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents();
    }
    ~HourglassStatus()
    {
        QApplication::restoreOverrideCursor();
        host_.setStatus(QStringLiteral("Ready..."));
    }
    HourglassStatus(const HourglassStatus&) = delete;
    HourglassStatus& operator=(const HourglassStatus&) = delete;

private:
    const DocumentCommandsHost& host_;
};

} // namespace

QString ScriptListLine(const std::string& script)
{
    // Shows at most the first 80 bytes of the unformatted script, decoded as Windows-1252. Cutting
    // bytes before decoding splits no character, since that code page uses one byte per character.
    return platform::FromCp1252(document::UnformatScript(script).substr(0, 80));
}

// For example, Pets.cob.gz becomes Pets.rcb: the double ending is tried first and only one ending
// is removed. A name with none of the endings, such as notes.txt, becomes notes.txt.rcb.
QString RemoverExportName(const QString& documentPath)
{
    if (documentPath.isEmpty())
        return QStringLiteral("Untitled.rcb");
    QString base = documentPath;
    for (const char* ending : {".cob.gz", ".zep", ".cob", ".rcb"}) {
        if (base.endsWith(QLatin1String(ending), Qt::CaseInsensitive)) {
            base.chop(static_cast<qsizetype>(std::strlen(ending)));
            break;
        }
    }
    return base + QStringLiteral(".rcb");
}

// A new document of COB type 1 with quantity 255, named after the source with " Remover" added.
// Its single install script is the source's remover script, and a missing name or script becomes
// empty text.
document::COB BuildRemoverDocument(const document::COB& cob)
{
    document::COB remover;
    remover.Initialise();
    remover.SetCOBType(1);
    remover.SetsCOBName(cob.sCOBName().value_or(std::string()) + " Remover");
    remover.SetnQuantityAvailable(255);
    remover.AddInstallScript(cob.sRemoverScript().value_or(std::string()));
    return remover;
}

DocumentCommands::DocumentCommands(DocumentCommandsHost host, DocumentCommandControls controls)
    : host_(std::move(host)), controls_(controls)
{
}

// Null only for a value outside the enum.
QListWidget* DocumentCommands::ListOf(ScriptList list) const
{
    switch (list) {
    case ScriptList::Install: return controls_.lstInstallScripts;
    case ScriptList::Object: return controls_.lstObjectScripts;
    case ScriptList::Remover: return controls_.lstRemoverScripts;
    }
    return nullptr;
}

// The editor is modal; the focus goes back where it was, and a saved edit marks the document.
bool DocumentCommands::RunScriptEditor(const QString& caption, std::string& script)
{
    // A QPointer becomes null if the widget is deleted while the editor is open, so the focus is
    // restored only to a widget that still exists.
    const QPointer<QWidget> active = QApplication::focusWidget();
    const bool saved = scripting::EditScript(host_.scriptEditor(), caption, script);
    if (active)
        active->setFocus();
    document::COB& cob = host_.document();
    // The OR keeps an earlier change mark; a cancelled edit never clears it.
    cob.SetbChanged(cob.bChanged() || saved);
    host_.updateCaption();
    return saved;
}

void DocumentCommands::AddScript(ScriptList list)
{
    // The remover is a single script: it is edited, never added.
    if (list == ScriptList::Remover)
        return;
    std::string script;
    // Nothing is added unless the editor was saved.
    if (!RunScriptEditor(CaptionOf(list), script))
        return;
    document::COB& cob = host_.document();
    if (list == ScriptList::Install)
        cob.AddInstallScript(script);
    else
        cob.AddObjectScript(script);
    ListOf(list)->addItem(ScriptListLine(script));
}

void DocumentCommands::EditScript(ScriptList list)
{
    document::COB& cob = host_.document();
    QListWidget* lines = ListOf(list);
    int row = 0;
    if (list != ScriptList::Remover) {
        if (list == ScriptList::Install && cob.COBType() == 2 && lines->count() > 0 && lines->currentRow() <= 0) {
            lines->setCurrentRow(0);
            lines->item(0)->setSelected(true);
        }
        row = lines->currentRow();
        // Edits only when exactly one line is selected; no selection or several lines do nothing.
        if (lines->count() == 0 || row < 0 || lines->selectedItems().size() != 1)
            return;
    }
    // Row stays 0 for the remover, which SetLine then updates.
    std::optional<std::string> stored = list == ScriptList::Install  ? cob.aInstallScripts(row)
                                        : list == ScriptList::Object ? cob.aObjectScripts(row)
                                                                     : cob.sRemoverScript();
    // An index the document lacks gives no value, and nothing happens.
    if (!stored)
        return;
    std::string script = *stored;
    if (!RunScriptEditor(CaptionOf(list), script))
        return;
    if (list == ScriptList::Install)
        cob.SetaInstallScripts(row, script);
    else if (list == ScriptList::Object)
        cob.SetaObjectScripts(row, script);
    else
        cob.SetsRemoverScript(script);
    SetLine(lines, row, ScriptListLine(script));
}

void DocumentCommands::DeleteScripts(ScriptList list)
{
    document::COB& cob = host_.document();
    QListWidget* lines = ListOf(list);
    // A Creatures 2 agent has one install and one remover script: they are emptied, not removed.
    if (list == ScriptList::Remover || (list == ScriptList::Install && cob.COBType() == 2)) {
        SetLine(lines, 0, QString());
        if (list == ScriptList::Remover)
            cob.SetsRemoverScript(std::string());
        else
            cob.SetsInjectionScript(std::string());
        cob.SetbChanged(true);
        return;
    }
    const std::vector<int> rows = SelectedRowsLastFirst(lines);
    if (rows.empty())
        return;
    const bool confirmed =
        list == ScriptList::Object
            ? ConfirmDelete("Are you sure you want to delete this script?", "Delete Object Script")
        : rows.size() == 1
            ? ConfirmDelete("Are you sure you want to delete this script?", "Delete Installation Script")
            : ConfirmDelete("Are you sure you want to delete these scripts?", "Delete Installation Scripts");
    if (!confirmed)
        return;
    // Document and list are deleted in the same descending order, so their indices stay aligned.
    // takeItem hands the item over, and delete frees it.
    for (int row : rows) {
        if (list == ScriptList::Install)
            cob.DeleteInstallScript(row);
        else
            cob.DeleteObjectScript(row);
        delete lines->takeItem(row);
    }
    cob.SetbChanged(true);
}

void DocumentCommands::ExportRemoverScript()
{
    const document::COB remover = BuildRemoverDocument(host_.document());
    FileDialogRequest request = Request(FileDialogKind::Save, "Export RCB File...", RemoverExportFilter,
                                        RemoverExportFilterIndex, RemoverExportName(host_.documentPath()));
    // Added to a name typed without an ending.
    request.defaultExtension = "rcb";
    const auto chosen = host_.showFileDialog(request);
    if (!chosen.accepted)
        return;
    remover.Save(chosen.Path());
}

void DocumentCommands::ImportRemoverScript()
{
    const auto chosen =
        host_.showFileDialog(Request(FileDialogKind::Open, "Import RCB File...", RemoverImportFilter, 2));
    if (!chosen.accepted)
        return;
    document::COB file;
    file.LoadCOBFile(chosen.Path());
    // The first install script of the chosen file becomes the remover. A missing or zero script
    // count, or a missing first script, shows the message and changes nothing.
    const std::optional<std::string> script =
        file.nNumberOfInstallScripts().value_or(0) > 0 ? file.aInstallScripts(0) : std::nullopt;
    if (!script) {
        platform::ShowMessageBox("No useable scripts were found.", "Zephyd", platform::MessageIcon::None);
        return;
    }
    document::COB& cob = host_.document();
    cob.SetsRemoverScript(*script);
    SetLine(controls_.lstRemoverScripts, 0, ScriptListLine(*script));
    cob.SetbChanged(true);
}

void DocumentCommands::AddRequiredFile()
{
    const QString name = controls_.cboRequiredFilesText->text().trimmed();
    if (name.isEmpty())
        return;
    if (!ui_common::CanStoreAsGameText(name, "Zephyd")) {
        controls_.cboRequiredFilesText->setFocus();
        return;
    }
    document::COB& cob = host_.document();
    // Compared and stored as Windows-1252 bytes, the encoding the document keeps. A name already
    // present returns with the text left in the box.
    const std::string bytes = platform::ToCp1252(name);
    for (int i = 0; i < cob.NumberOfRequiredFiles(); ++i) {
        if (cob.RequiredFiles(i) == bytes)
            return;
    }
    cob.AddRequiredFile(bytes);
    cob.SetbChanged(true);
    // The list shows the bytes decoded back, which is exactly what the document holds.
    controls_.cboRequiredFiles->addItem(platform::FromCp1252(bytes));
    controls_.cboRequiredFilesText->clear();
    controls_.cboRequiredFilesText->setFocus();
}

void DocumentCommands::DeleteRequiredFile()
{
    // The list row equals the document's index of the required file.
    const int row = controls_.cboRequiredFiles->currentRow();
    if (row < 0)
        return;
    document::COB& cob = host_.document();
    cob.DeleteRequiredFile(row);
    cob.SetbChanged(true);
    delete controls_.cboRequiredFiles->takeItem(row);
}

void DocumentCommands::ExportPicture()
{
    FileDialogRequest request = Request(FileDialogKind::Save, "Export Picture...", PictureExportFilter, 1);
    // The chosen filter's extension goes to a name typed without one.
    request.defaultExtension = "spr";
    const auto chosen = host_.showFileDialog(request);
    if (!chosen.accepted)
        return;
    // The export writes by the name's ending; a name with another one would
    // silently write nothing.
    if (!document::IsPictureFileName(chosen.Path())) {
        platform::ShowMessageBox("'" + chosen.Path() + "' was not written: a picture is exported as a C1 sprite file "
                                 "(.spr), a C2 sprite file (.s16) or a Windows bitmap file (.bmp).",
                                 "Zephyd");
        return;
    }
    const QString path = platform::FromUtf8(chosen.Path());
    // The status and wait cursor last until the export returns.
    HourglassStatus status(host_, QStringLiteral("Exporting ") + path + QStringLiteral("..."));
    host_.document().ExportPicture(chosen.Path());
}

void DocumentCommands::ImportPicture()
{
    const auto chosen = host_.showFileDialog(Request(FileDialogKind::Open, "Import Picture...", PictureImportFilter, 1));
    if (!chosen.accepted)
        return;
    ImportPictureFrom(platform::FromUtf8(chosen.Path()));
}

void DocumentCommands::ImportPictureFrom(const QString& path)
{
    HourglassStatus status(host_, QStringLiteral("Importing ") + path + QStringLiteral("..."));
    document::COB& cob = host_.document();
    // When the import fails, the dimensions, the picture and the change mark stay as they were.
    if (!cob.ImportPicture(platform::ToUtf8(path)))
        return;
    host_.drawPicture();
    // A missing width or height shows 0.
    controls_.txtPictureWidth->setText(QString::number(cob.nPicWidth().value_or(0)));
    controls_.txtPictureHeight->setText(QString::number(cob.nPicHeight().value_or(0)));
    cob.SetbChanged(true);
}

bool DocumentCommands::AcceptsPictureDrop(const QMimeData* data)
{
    // Accepts exactly one URL, and only a local file; the file's type is left to ImportPicture.
    return data && data->hasUrls() && data->urls().size() == 1 && data->urls().front().isLocalFile();
}

bool DocumentCommands::DropPicture(const QMimeData* data)
{
    if (!AcceptsPictureDrop(data))
        return false;
    ImportPictureFrom(data->urls().front().toLocalFile());
    return true;
}

void DocumentCommands::ShowAuthorInformation()
{
    frmAuthorInformation dialog(host_.document(), host_.window);
    dialog.exec();
}

void DocumentCommands::ShowEmbeddedFiles()
{
    frmEmbeddedFiles dialog(host_.document(), host_.window);
    dialog.exec();
    // Runs after the dialog closes, so the main window shows the files added or deleted there,
    // together with the required files they marked.
    host_.showCOB();
}

} // namespace editor
