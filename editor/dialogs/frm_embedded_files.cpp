/*
 * Lists a document's embedded files and lets the user add, delete and extract them, or add them by
 * dropping files on the dialog. Form_Load fills the list from the document, and from then on list
 * row n stands for the document's embedded file n: Delete, Extract and the filter choice pass a
 * row straight to the document as its index. Files from the Add dialog and from drops both go
 * through AddEmbeddedFileFromPath, which checks a file, stores it, lists it and records it as
 * required by the agents whose scripts name its base. Drag events on the dialog and on each child
 * control reach the same two handlers, which share dropAllowed_.
 */
#include "frm_embedded_files.h"

#include "core/document/cob.h"
#include "core/ui_common/detach_from_children.h"
#include "core/ui_common/fixed_dialog.h"
#include "core/ui_common/game_text.h"
#include "platform/cp1252.h"
#include "platform/file_dialog.h"
#include "platform/file_io.h"
#include "platform/message_box.h"
#include "platform/qt/text_codec.h"

#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace editor {

namespace {

// Caption and pattern pairs are separated by |. filterIndex counts the pairs from 1, so 1 is all
// embeddable files, 2 sprites and 3 sounds.
const char* const kFilter =
    "All Embeddable Files (*.s16;*.wav)|*.s16;*.wav|Sprite Files (*.s16)|*.s16|Sound Files (*.wav)|*.wav";
const char* const kTitle = "Zephyd";
const char* const kAddingTitle = "Adding File...";
const char* const kExtractingTitle = "Extracting File...";

std::string Utf8(const QString& text)
{
    return platform::ToUtf8(text);
}

void SayExclamation(const std::string& text, const char* title)
{
    platform::ShowMessageBox(text, title, platform::MessageIcon::Exclamation);
}

// E.g. "Error opening file 'a.wav':", then a blank line and the error text. The same message is
// used when writing an extracted file fails.
std::string OpeningError(const QString& path, const std::string& error)
{
    return "Error opening file '" + Utf8(path) + "':\n\n" + error;
}

// Names added through Add must have a base of exactly four characters.
bool HasFourCharacterBase(const QString& fileName)
{
    // The first dot must sit at index 4. "abcd.s16" and "abcd.x.wav" pass, while "abc.s16",
    // "abcde.s16" and a name with no dot fail.
    return fileName.indexOf(QLatin1Char('.')) == 4;
}

bool EndsAsEmbeddable(const QString& path)
{
    // Compares in lower case, so "ABCD.WAV" counts as embeddable.
    const QString lower = path.toLower();
    return lower.endsWith(QStringLiteral(".wav")) || lower.endsWith(QStringLiteral(".s16"));
}

// The name a document carries, cut to its last path component, as the save dialog's proposal.
std::string ProposedFileName(const std::string& name)
{
    // A name such as dir\abcd.s16 or c:abcd.s16 proposes abcd.s16. A name that is not a plain file
    // name proposes nothing.
    const std::size_t cut = name.find_last_of("/\\:");
    const std::string plain = cut == std::string::npos ? name : name.substr(cut + 1);
    return platform::IsPlainFileName(plain) ? platform::Cp1252ToUtf8(plain) : std::string();
}

// This is a case-sensitive substring test: base "abcd" is found in "xabcdx", and an absent script
// names nothing.
bool ScriptNames(const std::optional<std::string>& script, const std::string& base)
{
    return script && script->find(base) != std::string::npos;
}

} // namespace

frmEmbeddedFiles::frmEmbeddedFiles(document::COB& cob, QWidget* owner)
    : QDialog(owner, ui_common::FixedBorderFlags()),
      cob_(cob)
{
    setObjectName(QStringLiteral("frmEmbeddedFiles"));
    setWindowTitle(QStringLiteral("Embedded Files"));
    // The dialog here, and each child in BuildControls, accepts drops, so a file can be let go
    // anywhere on the dialog.
    setAcceptDrops(true);
    BuildControls();
    BuildLayout();
    Form_Load();
}

frmEmbeddedFiles::~frmEmbeddedFiles()
{
    ui_common::DetachFromChildren(*this);
}

void frmEmbeddedFiles::BuildControls()
{
    lstEmbeddedFiles_ = new QListWidget(this);
    lstEmbeddedFiles_->setObjectName(QStringLiteral("lstEmbeddedFiles"));
    lstEmbeddedFiles_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const auto newButton = [this](const char* name, const char* caption) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    cmdAddEmbeddedFile_ = newButton("cmdAddEmbeddedFile", "&Add...");
    cmdDeleteEmbeddedFile_ = newButton("cmdDeleteEmbeddedFile", "&Delete");
    cmdExtract_ = newButton("cmdExtract", "&Extract...");
    cmdClose_ = newButton("cmdClose", "&Close");

    // Every control takes file drops and hands them to the dialog.
    for (QWidget* control : std::initializer_list<QWidget*>{lstEmbeddedFiles_->viewport(), cmdAddEmbeddedFile_,
                                                             cmdDeleteEmbeddedFile_, cmdExtract_, cmdClose_}) {
        control->setAcceptDrops(true);
        // The filter hands the child's drag events to the dialog's handlers. The list is watched
        // through its viewport, where a scroll area's drag events arrive.
        control->installEventFilter(this);
    }

    connect(cmdAddEmbeddedFile_, &QPushButton::clicked, this, &frmEmbeddedFiles::cmdAddEmbeddedFile_Click);
    connect(cmdDeleteEmbeddedFile_, &QPushButton::clicked, this, &frmEmbeddedFiles::cmdDeleteEmbeddedFile_Click);
    connect(cmdExtract_, &QPushButton::clicked, this, &frmEmbeddedFiles::cmdExtract_Click);
    // A double click runs the same extraction as the button, over the selected rows.
    connect(lstEmbeddedFiles_, &QListWidget::itemDoubleClicked, this, &frmEmbeddedFiles::cmdExtract_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);
}

void frmEmbeddedFiles::BuildLayout()
{
    lstEmbeddedFiles_->setMinimumSize(153, 121);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {cmdAddEmbeddedFile_, cmdDeleteEmbeddedFile_, cmdExtract_, cmdClose_})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(lstEmbeddedFiles_, 1);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void frmEmbeddedFiles::Form_Load()
{
    // Rows are added in document order, which makes each row number equal to its file's index.
    lstEmbeddedFiles_->clear();
    for (int index = 0; index < cob_.NumberOfEmbeddedFiles(); ++index)
        lstEmbeddedFiles_->addItem(platform::FromCp1252(cob_.EmbeddedFileName(index)));
}

void frmEmbeddedFiles::cmdAddEmbeddedFile_Click()
{
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.title = "Add File...";
    request.filter = kFilter;
    request.filterIndex = 1;
    request.flags = platform::OFN_LONGNAMES | platform::OFN_EXPLORER | platform::OFN_FILEMUSTEXIST |
                    platform::OFN_PATHMUSTEXIST | platform::OFN_ALLOWMULTISELECT | platform::OFN_HIDEREADONLY;
    const platform::FileDialogResult result = platform::ShowFileDialog(request);
    if (!result.accepted)
        return;
    // Each chosen path is handled on its own, so a refused path does not stop the rest.
    for (const std::string& chosen : result.paths) {
        const QString path = platform::FromUtf8(chosen);
        const QString fileName = QFileInfo(path).fileName();
        // Only files chosen here are held to the four-character base; the refusal message carries
        // no icon.
        if (HasFourCharacterBase(fileName))
            AddEmbeddedFileFromPath(fileName, path);
        else
            platform::ShowMessageBox("The part of the filename before the . must be 4 characters.", kTitle,
                                     platform::MessageIcon::None);
    }
}

bool frmEmbeddedFiles::IsDuplicate(const QString& name) const
{
    // Blanks at either end and letter case are ignored, so "ABCD.WAV" duplicates "abcd.wav ".
    const QString wanted = name.trimmed().toLower();
    for (int row = 0; row < lstEmbeddedFiles_->count(); ++row) {
        if (lstEmbeddedFiles_->item(row)->text().trimmed().toLower() == wanted)
            return true;
    }
    return false;
}

void frmEmbeddedFiles::AddEmbeddedFileFromPath(QString name, const QString& path)
{
    // A drop passes an empty name, and then the file's own name is used.
    if (name.trimmed().isEmpty())
        name = QFileInfo(path).fileName();
    // The name is checked before the file is touched, and the size before the file is read. A
    // refused file leaves the document and the list unchanged.
    if (IsDuplicate(name)) {
        SayExclamation("A file called '" + Utf8(name) + "' already exists in this COB.", kTitle);
        return;
    }
    if (!ui_common::CanStoreAsGameText(name, kTitle))
        return;
    const QFileInfo file(path);
    // The size is checked only for a regular file; any other path goes straight to ReadWholeFile.
    if (file.isFile() && file.size() > kLargestFile) {
        SayExclamation("The file '" + Utf8(path) + "' is too large to embed.", kAddingTitle);
        return;
    }
    std::string bytes;
    std::string error;
    if (!platform::ReadWholeFile(Utf8(path), bytes, &error)) {
        SayExclamation(OpeningError(path, error), kAddingTitle);
        return;
    }
    if (bytes.empty()) {
        SayExclamation("The file '" + Utf8(path) + "' is empty, so it cannot be embedded.", kAddingTitle);
        return;
    }
    // The list shows the Windows-1252 name converted back, so a row's text is what the document
    // stores.
    const std::string documentName = platform::ToCp1252(name);
    cob_.AddEmbeddedFile(documentName, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    lstEmbeddedFiles_->addItem(platform::FromCp1252(documentName));
    MarkRequiredFile(documentName);
    cob_.SetbChanged(true);
}

void frmEmbeddedFiles::MarkRequiredFile(const std::string& name)
{
    // The base is everything before the first dot: "abcd.s16" gives "abcd", and so does
    // "abcd.x.wav".
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0)
        return; // without a base there is nothing a script could name
    const std::string base = name.substr(0, dot);
    // Scripts are read through the selected agent, so each agent is selected in turn, and the
    // user's selection is put back afterwards.
    const std::int32_t remembered = cob_.SelectedAgent();
    for (std::int32_t agent = 0; agent < cob_.NumberOfAgents(); ++agent) {
        cob_.SetSelectedAgent(agent);
        // An agent needs the file when its injection script, its remover script or any of its
        // event scripts names the base. The event loop stops at the first match, and a missing
        // count of event scripts counts as 0.
        bool named = ScriptNames(cob_.sInjectionScript(), base) || ScriptNames(cob_.sRemoverScript(), base);
        const std::int16_t events = cob_.nNumberOfObjectScripts().value_or(0);
        for (std::int32_t script = 0; script < events && !named; ++script)
            named = ScriptNames(cob_.aObjectScripts(script), base);
        if (named)
            cob_.AddRequiredFile(name);
    }
    cob_.SetSelectedAgent(remembered);
}

void frmEmbeddedFiles::cmdDeleteEmbeddedFile_Click()
{
    bool deleted = false;
    // Each pass removes the lowest selected row from the document and the list, then reads the
    // selection again, because every removal shifts the rows below it. With rows 1 and 3 selected,
    // row 1 goes first; the old row 3 is then row 2 and goes next.
    for (;;) {
        const QList<QListWidgetItem*> selected = lstEmbeddedFiles_->selectedItems();
        if (selected.isEmpty())
            break;
        int first = lstEmbeddedFiles_->count();
        for (QListWidgetItem* item : selected)
            first = std::min(first, lstEmbeddedFiles_->row(item));
        cob_.DeleteEmbeddedFile(first);
        // takeItem only unlinks the item from the list, so it is deleted here.
        delete lstEmbeddedFiles_->takeItem(first);
        deleted = true;
    }
    // The document is marked changed once, and only when something was removed.
    if (deleted)
        cob_.SetbChanged(true);
}

void frmEmbeddedFiles::cmdExtract_Click()
{
    std::vector<int> rows;
    for (QListWidgetItem* item : lstEmbeddedFiles_->selectedItems())
        rows.push_back(lstEmbeddedFiles_->row(item));
    // The rows are sorted so that the save dialogs follow the list from top to bottom. Cancelling
    // one dialog skips the files after it.
    std::sort(rows.begin(), rows.end());
    for (const int row : rows) {
        if (!ExtractWithDialog(row))
            return;
    }
}

bool frmEmbeddedFiles::ExtractWithDialog(int index)
{
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.title = "Extract File...";
    request.filter = kFilter;
    // A sound proposes the sound filter (3), and any other kind proposes the sprite filter (2).
    request.filterIndex = cob_.EmbeddedFileType(index) == document::kFileKindSound ? 3 : 2;
    request.flags = platform::OFN_LONGNAMES | platform::OFN_EXPLORER | platform::OFN_PATHMUSTEXIST |
                    platform::OFN_HIDEREADONLY | platform::OFN_OVERWRITEPROMPT;
    request.fileName = ProposedFileName(cob_.EmbeddedFileName(index));
    const platform::FileDialogResult result = platform::ShowFileDialog(request);
    // Returning false, on a cancel or on no path, tells cmdExtract_Click to stop.
    if (!result.accepted || result.paths.empty())
        return false;
    ExtractEmbeddedFile(platform::FromUtf8(result.Path()), index);
    return true;
}

void frmEmbeddedFiles::ExtractEmbeddedFile(const QString& path, int index)
{
    std::vector<std::uint8_t> data;
    // The whole file is copied out of the document before it is written. A failed write is
    // reported, and the dialog stays open.
    cob_.GetEmbeddedFileDataArray(index, data);
    std::string error;
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    if (!platform::WriteFileAtomically(Utf8(path), bytes, &error, platform::AtSymbolicLink::WriteThrough))
        SayExclamation(OpeningError(path, error), kExtractingTitle);
}

void frmEmbeddedFiles::Form_OLEDragOver(QDragMoveEvent* event, bool entering)
{
    // The decision is made when the drag enters and is reused for each move until the next entry.
    // Every URL must be a local .wav or .s16 file and copying must be offered, so a single .txt
    // among them refuses the whole drag.
    if (entering) {
        const QMimeData* data = event->mimeData();
        const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
        dropAllowed_ = !urls.isEmpty() && (event->possibleActions() & Qt::CopyAction) &&
                       std::all_of(urls.begin(), urls.end(), [](const QUrl& url) {
                           return url.isLocalFile() && EndsAsEmbeddable(url.toLocalFile());
                       });
    }
    if (dropAllowed_) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void frmEmbeddedFiles::Form_OLEDragDrop(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    // The drop relies on the decision made at its drag's entry, and it also needs URLs and a copy
    // action. Each dropped file then goes through the same checks as one chosen with Add.
    if (!dropAllowed_ || !data || !data->hasUrls() || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Dropped files keep their own names and are not held to the four-character rule.
    for (const QUrl& url : data->urls())
        AddEmbeddedFileFromPath(QString(), url.toLocalFile());
}

void frmEmbeddedFiles::dragEnterEvent(QDragEnterEvent* event)
{
    // QDragEnterEvent is a QDragMoveEvent, so entries and moves share one handler.
    Form_OLEDragOver(event, true);
}

void frmEmbeddedFiles::dragMoveEvent(QDragMoveEvent* event)
{
    Form_OLEDragOver(event, false);
}

void frmEmbeddedFiles::dropEvent(QDropEvent* event)
{
    Form_OLEDragDrop(event);
}

bool frmEmbeddedFiles::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the child from handling the drag itself. Each cast matches the event
    // type its case tests.
    switch (event->type()) {
    case QEvent::DragEnter:
        Form_OLEDragOver(static_cast<QDragEnterEvent*>(event), true);
        return true;
    case QEvent::DragMove:
        Form_OLEDragOver(static_cast<QDragMoveEvent*>(event), false);
        return true;
    case QEvent::Drop:
        Form_OLEDragDrop(static_cast<QDropEvent*>(event));
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

} // namespace editor
