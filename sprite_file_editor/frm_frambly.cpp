/*
 * Runs the sprite editor's main window. It holds the document, the settings, the thumbnail view,
 * the sprite type buttons, the status line and the menus, and it opens, saves and converts the
 * document. Start, called after construction, loads the settings and the palette, gives a new
 * document the default type, shows the window and then opens a file named on the command line.
 * Every action that replaces or closes the document asks QuerySaveChanges first, and long work
 * sits between BeginBusy and EndBusy. The settings are written back in closeEvent once the close
 * goes ahead.
 */
#include "frm_frambly.h"

#include "animation_panel.h"
#include "core/ui_common/detach_from_children.h"
#include "frm_preferences.h"
#include "image_commands.h"
#include "sprite_file_names.h"
#include "sprite_picture.h"
#include "sprite_view.h"

#include "core/media/game_palette.h"
#include "core/settings/unreadable_settings.h"
#include "core/ui_common/frm_about.h"
#include "core/ui_common/path_routines.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/qt/program_start.h"
#include "platform/qt/help_viewer.h"
#include "platform/qt/text_codec.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QRadioButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace frambly {

namespace {

// The idle status text: EndBusy and each mouse move over the window put it back.
const QString kReady = QStringLiteral("Ready...");
const char* const kTitle = "Frambly";

// The window's size at start: 5775 x 5445 twips at 15 twips a pixel.
constexpr int kStartWidth = 385;
constexpr int kStartHeight = 363;

// Pairs of a description and a pattern, separated by "|"; the Open dialog starts on the first
// pair.
const char* const kOpenFilter = "All Sprite Files (*.spr;*.s16)|*.spr;*.s16|"
                                "Creatures 1 Sprite Files (*.spr)|*.spr|"
                                "Creatures 2 Sprite Files (*.s16)|*.s16|All Files (*.*)|*.*";

void Say(const std::string& text, platform::MessageIcon icon = platform::MessageIcon::Exclamation)
{
    platform::ShowMessageBox(text, kTitle, icon);
}

QString ConversionStatus(int spriteType)
{
    static const char* const names[] = {"SPR", "S16 - 555", "S16 - 565"};
    // Sprite types 1 to 3 index the names from 0, so type 3 gives "Converting to S16 - 565 (this
    // could take a while)...". Its only caller is ConvertTo, which gets 1 to 3 from the type
    // buttons.
    return QStringLiteral("Converting to %1 (this could take a while)...").arg(QLatin1String(names[spriteType - 1]));
}

// A menu caption shows "&" of a path as itself.
QString MenuText(const QString& text)
{
    // Doubling makes the menu show the character itself rather than take it as a mnemonic:
    // "a&b.spr" becomes "a&&b.spr".
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

std::optional<QString> DroppedSpriteFile(const QMimeData* data)
{
    // Only a drag of exactly one local file whose name is of a sprite kind counts. Several files,
    // a non-local URL or another ending all give nothing.
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    const QString path = urls.front().toLocalFile();
    if (SpriteFileKindOf(path) == SpriteFileKind::None)
        return std::nullopt;
    return path;
}

frmFrambly::frmFrambly(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmFrambly"));
    setWindowTitle(QString::fromLatin1(kTitle));
    setAcceptDrops(true);
    BuildControls();
    BuildMenus();
    new ImageCommands(*this);
    new AnimationPanel(*this);
    // Runs after the panels are made, so that their text boxes are found and filtered and their
    // named controls can join the tab order.
    PassFileDragsToTheWindow();
    SetTabOrder();
    // Wider than the designer's size where the font needs it for the
    // animation panel to show its boxes whole.
    resize(QSize(std::max(kStartWidth, sizeHint().width()), kStartHeight).expandedTo(minimumSizeHint()));
}

frmFrambly::~frmFrambly()
{
    ui_common::DetachFromChildren(*this);
}

void frmFrambly::BuildControls()
{
    auto* central = new QWidget(this);
    // Mouse tracking on the window and its central widget lets mouseMoveEvent run without a button
    // held, so moving over them resets the status.
    central->setMouseTracking(true);
    setMouseTracking(true);
    setCentralWidget(central);

    view_ = new SpriteView(document_, settings_, central);

    fraSpriteType_ = new QGroupBox(QStringLiteral("Sprite Type"), central);
    fraSpriteType_->setObjectName(QStringLiteral("fraSpriteType"));
    spriteTypeGroup_ = new QButtonGroup(this);
    auto* typeLayout = new QVBoxLayout(fraSpriteType_);
    const char* const names[] = {"optSPR", "optS16555", "optS16565"};
    const QString captions[] = {QStringLiteral("&SPR"), QStringLiteral("S16 - 5&55"), QStringLiteral("S16 - 5&65")};
    for (int i = 0; i < 3; ++i) {
        typeOptions_[i] = new QRadioButton(captions[i], fraSpriteType_);
        typeOptions_[i]->setObjectName(QString::fromLatin1(names[i]));
        // Tab focus only: clicking a type button does not take the focus.
        typeOptions_[i]->setFocusPolicy(Qt::TabFocus);
        // Button ids 1 to 3 are the sprite types.
        spriteTypeGroup_->addButton(typeOptions_[i], i + 1);
        typeLayout->addWidget(typeOptions_[i]);
        // clicked comes only from the user, so the setChecked calls in ShowSpriteTypeOption never
        // start a conversion.
        connect(typeOptions_[i], &QRadioButton::clicked, this, [this, i] { ConvertTo(i + 1); });
    }

    fraAnimation_ = new QGroupBox(QStringLiteral("Animation"), central);
    fraAnimation_->setObjectName(QStringLiteral("fraAnimation"));

    lblStatus_ = new QLabel(kReady, central);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    // Plain text, so a path in the status shows exactly as it is.
    lblStatus_->setTextFormat(Qt::PlainText);
    lblStatus_->setFrameShape(QFrame::Panel);
    lblStatus_->setFrameShadow(QFrame::Sunken);

    auto* panels = new QHBoxLayout;
    panels->setContentsMargins(0, 0, 0, 0);
    panels->addWidget(fraSpriteType_);
    panels->addWidget(fraAnimation_, 1);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(6);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->setContentsMargins(8, 0, 8, 0);
    pictureRow->addWidget(view_);
    layout->addLayout(pictureRow, 1);
    layout->addLayout(panels);
    layout->addWidget(lblStatus_);

    connect(view_, &SpriteView::documentChanged, this, &frmFrambly::MarkChanged);
    connect(view_, &SpriteView::statusTextChanged, this, &frmFrambly::SetStatus);
    connect(view_, &SpriteView::zoomCaptionChanged, this, [this](const QString& caption) {
        // The zoom item's caption follows the view's current state.
        mnuViewZoom_->setText(caption);
    });
}

// A text box would take a file manager's drag of files as text, their URLs;
// files dropped on a box go to the window's own drop handling instead.
void frmFrambly::PassFileDragsToTheWindow()
{
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->installEventFilter(this);
}

bool frmFrambly::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the text box from accepting the drag as text.
    if (event->type() == QEvent::DragEnter && static_cast<QDragEnterEvent*>(event)->mimeData()->hasUrls()) {
        event->ignore(); // handed on to the window
        return true;
    }
    // Both the text boxes and the type buttons send their focus events here.
    if (event->type() == QEvent::FocusIn)
        TabToTheCheckedType(watched, static_cast<QFocusEvent*>(event)->reason());
    return QMainWindow::eventFilter(watched, event);
}

// Tab enters the sprite type at the type the document has; the arrows move on from there.
void frmFrambly::TabToTheCheckedType(QObject* entered, Qt::FocusReason reason)
{
    QAbstractButton* checked = spriteTypeGroup_->checkedButton();
    // Only a Tab or Shift+Tab arrival is redirected, and only when another type button is checked.
    // With no type checked, the focus stays on the button Tab reached.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && checked && checked != entered
        && spriteTypeGroup_->buttons().contains(entered))
        checked->setFocus(reason);
}

// The grid, the sprite type, then the animation panel row by row.
void frmFrambly::SetTabOrder()
{
    const char* const order[] = {"optSPR",         "optS16555",    "optS16565",
                                 "txtAnimBase",    "cmdAnimClear", "cmdAnimType",
                                 "txtAnimSequence", "chkAnimChooseSequence", "cmdAnimPlay"};
    QWidget* previous = view_->Picture();
    // Each control is linked after the one before it, starting from the grid's picture; the names
    // belong to the type buttons and the animation panel.
    for (const char* name : order) {
        QWidget* next = findChild<QWidget*>(QString::fromLatin1(name));
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    // These filters let TabToTheCheckedType see the focus arriving on a type button.
    for (QRadioButton* option : typeOptions_)
        option->installEventFilter(this);
}

QAction* frmFrambly::AddGridKeyItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key)
{
    QAction* item = AddMenuItem(menu, name, caption, key);
    // Only while the menu itself has the focus: elsewhere the key stays the
    // grid's, and a text box keeps its own Ctrl+C, Ctrl+V and Delete.
    item->setShortcutContext(Qt::WidgetShortcut);
    return item;
}

QAction* frmFrambly::AddMenuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    // An empty key sequence leaves the item without a shortcut.
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    return item;
}

void frmFrambly::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    connect(AddMenuItem(file, "mnuFileNew", QStringLiteral("&New..."), QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, &frmFrambly::mnuFileNew_Click);
    connect(AddMenuItem(file, "mnuFileOpen", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &frmFrambly::mnuFileOpen_Click);
    file->addSeparator();
    connect(AddMenuItem(file, "mnuFileSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, [this] { SaveFile(); });
    connect(AddMenuItem(file, "mnuFileSaveAs", QStringLiteral("Save &As...")), &QAction::triggered, this,
            [this] { SaveFileAs(); });
    file->addSeparator();
    // Makes one hidden item for each recent-file slot; UpdateMRUMenu shows and names those that
    // hold a path.
    for (int n = 0; n < settings::MRUFiles::kCount; ++n) {
        const QByteArray name = "mnuFileMRUFile" + QByteArray::number(n);
        mnuFileMRUFile_[n] = AddMenuItem(file, name.constData(), QStringLiteral("File%1").arg(n));
        mnuFileMRUFile_[n]->setVisible(false);
        connect(mnuFileMRUFile_[n], &QAction::triggered, this, [this, n] { mnuFileMRUFile_Click(n); });
    }
    mnuFileSeparator2_ = file->addSeparator();
    mnuFileSeparator2_->setObjectName(QStringLiteral("mnuFileSeparator2"));
    // The separator is shown only while at least one recent file is listed.
    mnuFileSeparator2_->setVisible(false);
    connect(AddMenuItem(file, "mnuFileExit", QStringLiteral("E&xit")), &QAction::triggered, this,
            &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    QAction* cut = AddGridKeyItem(edit, "mnuEditCut", QStringLiteral("Cu&t Image(s)"), QKeySequence(Qt::CTRL | Qt::Key_X));
    QAction* copy =
        AddGridKeyItem(edit, "mnuEditCopy", QStringLiteral("&Copy Image(s)"), QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction* paste =
        AddGridKeyItem(edit, "mnuEditPaste", QStringLiteral("&Paste Image(s)"), QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(AddGridKeyItem(edit, "mnuEditDeleteImage", QStringLiteral("&Delete Image(s)"), QKeySequence(Qt::Key_Delete)),
            &QAction::triggered, view_, &SpriteView::DeleteImages);
    edit->addSeparator();
    AddMenuItem(edit, "mnuEditImport", QStringLiteral("Import..."), QKeySequence(Qt::CTRL | Qt::Key_I));
    AddMenuItem(edit, "mnuEditExport", QStringLiteral("&Export..."), QKeySequence(Qt::CTRL | Qt::Key_E));
    // The grid's own cut, copy and paste requests fire the same actions as the menu, so both go
    // through one handler.
    connect(view_, &SpriteView::cutRequested, cut, &QAction::trigger);
    connect(view_, &SpriteView::copyRequested, copy, &QAction::trigger);
    connect(view_, &SpriteView::pasteRequested, paste, &QAction::trigger);

    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    viewMenu->setObjectName(QStringLiteral("mnuView"));
    mnuViewZoom_ = AddMenuItem(viewMenu, "mnuViewZoom", QStringLiteral("Zoom to image"));
    connect(mnuViewZoom_, &QAction::triggered, view_, &SpriteView::ViewCommand);

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    AddMenuItem(tools, "mnuToolsMultipleFileConverter", QStringLiteral("&Multiple File Converter..."));
    tools->addSeparator();
    connect(AddMenuItem(tools, "mnuToolsPreferences", QStringLiteral("&Preferences...")), &QAction::triggered, this,
            &frmFrambly::mnuToolsPreferences_Click);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(AddMenuItem(help, "mnuHelpTopics", QStringLiteral("Help &Topics"), QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this, &frmFrambly::mnuHelpTopics_Click);
    help->addSeparator();
    connect(AddMenuItem(help, "mnuHelpAbout", QStringLiteral("&About...")), &QAction::triggered, this,
            &frmFrambly::mnuHelpAbout_Click);
}

QAction* frmFrambly::MenuItem(const char* name) const
{
    // Found by object name; null when no action has that name.
    return findChild<QAction*>(QString::fromLatin1(name));
}

namespace {

// The current and the default folder of a dialog, of const or changeable settings.
template <typename Settings>
auto FoldersOf(Settings& settings, frmFrambly::DocumentDialog dialog)
{
    using Dialog = frmFrambly::DocumentDialog;
    // Export, and any value outside the enum, fall through to the export folders.
    switch (dialog) {
    case Dialog::SaveAs: return std::tie(settings.CurrentSaveFolder, settings.DefaultSaveFolder);
    case Dialog::Import: return std::tie(settings.CurrentImportFolder, settings.DefaultImportFolder);
    case Dialog::Export: break;
    }
    return std::tie(settings.CurrentExportFolder, settings.DefaultExportFolder);
}

} // namespace

std::string frmFrambly::DialogFolder(DocumentDialog dialog) const
{
    const auto [current, defaultFolder] = FoldersOf(settings_, dialog);
    // The current folder wins when a default folder is set or when the user has already picked a
    // folder in this dialog. Otherwise the open document's folder is proposed, and an untitled
    // document falls back to the current folder.
    const bool remembered = !defaultFolder.empty() || dialogFolderChosen_[size_t(dialog)];
    if (remembered || document_.CurrentSpriteFileName.isEmpty())
        return current;
    return platform::ToUtf8(QFileInfo(document_.CurrentSpriteFileName).absolutePath());
}

void frmFrambly::RememberDialogFolder(DocumentDialog dialog, const std::string& folder)
{
    // Only the current folder changes; the default that is stored stays as it is.
    std::get<0>(FoldersOf(settings_, dialog)) = folder;
    dialogFolderChosen_[size_t(dialog)] = true;
}

void frmFrambly::Start(const QStringList& arguments)
{
    helpFile_ = platform::FileBesideThisProgram(QStringLiteral("Frambly.hlp"));
    // Settings come first, because the recent-file menu and the new document's type are taken from
    // them.
    LoadSettings(settings_);
    UpdateMRUMenu();
    media::LoadCreaturesPalette();
    document_.CurrentSprite.SetSpriteType(settings_.DefaultSpriteType);
    view_->ResetView();
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    RefreshDisplay();
    // User input is held back so that the window paints before any message box or long load.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (settings_.ReadFailure)
        Say(settings::UnreadableSettingsMessage(kTitle, *settings_.ReadFailure));
    if (const auto path = SpritePathFromArguments(arguments))
        OpenStartFile(*path);
    // The start leaves the document marked unchanged whether or not a file was opened.
    document_.FileChanged = false;
    UpdateWindowTitle();
}

void frmFrambly::OpenStartFile(const QString& path)
{
    // The readers tell why a sprite file cannot be read; a name of another
    // kind is not read at all, which a user who asked for it should hear.
    if (!path.isEmpty() && SpriteFileKindOf(path) == SpriteFileKind::None) {
        platform::ShowMessageBox("Could not open \"" + platform::ToUtf8(path) +
                                     "\": only files ending in .spr or .s16 can be opened.",
                                 "Frambly", platform::MessageIcon::Exclamation);
        return;
    }
    OpenSpriteFile(path);
}

void frmFrambly::BeginBusy(const QString& status)
{
    // Override cursors stack, so every BeginBusy needs its EndBusy to restore the cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetStatus(status);
    // Lets the status line paint before the long work blocks the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmFrambly::EndBusy()
{
    SetStatus(kReady);
    QApplication::restoreOverrideCursor();
}

void frmFrambly::SetStatus(const QString& text)
{
    lblStatus_->setText(text);
}

void frmFrambly::OpenSpriteFile(const QString& given)
{
    const QString sFilename = ui_common::DocumentPath(given);
    BeginBusy(QStringLiteral("Loading ") + sFilename + QStringLiteral("..."));
    const SpriteFileKind kind = SpriteFileKindOf(sFilename);
    media::Sprite sprite;
    const std::string path = platform::ToUtf8(sFilename);
    ui_common::TellOfKeptCopies(path, kTitle);
    // A name of neither kind reads nothing. After a failed read the readers report why, and the
    // open document stays as it was.
    const bool read = (kind == SpriteFileKind::Spr && sprite.LoadSpriteFile(path)) ||
                      (kind == SpriteFileKind::S16 && sprite.LoadS16File(path));
    if (!read) {
        EndBusy();
        return;
    }
    // Only a successful read replaces the document and adds the path to the recent files.
    document_.CurrentSprite = std::move(sprite);
    document_.CurrentSpriteFileName = sFilename;
    document_.FileChanged = false;
    documentFile_.OpenedFrom(path);
    settings_.RecentFiles.Add(path);
    UpdateMRUMenu();
    view_->InvalidateThumbnails();
    view_->ResetView();
    // Emitted once the document and the view are reset, before the display is redrawn.
    emit documentReplaced();
    RefreshDisplay();
    EndBusy();
}

void frmFrambly::MarkChanged()
{
    document_.FileChanged = true;
    UpdateWindowTitle();
}

void frmFrambly::UpdateWindowTitle()
{
    setWindowTitle(WindowTitleFor(document_.CurrentSpriteFileName, document_.FileChanged));
}

void frmFrambly::ShowSpriteTypeOption()
{
    const int type = document_.CurrentSprite.SpriteType();
    // Types 1 to 3 check their button; any other type, such as 0 for none, clears all three.
    if (type >= 1 && type <= 3) {
        typeOptions_[type - 1]->setChecked(true);
        return;
    }
    // An exclusive group always keeps one button checked, so exclusivity is switched off while the
    // buttons are cleared.
    spriteTypeGroup_->setExclusive(false);
    for (QRadioButton* option : typeOptions_)
        option->setChecked(false);
    spriteTypeGroup_->setExclusive(true);
}

void frmFrambly::RefreshDisplay()
{
    UpdateWindowTitle();
    ShowSpriteTypeOption();
    view_->ShowCurrentView();
    if (isVisible())
        view_->Picture()->setFocus();
}

bool frmFrambly::IsSpriteTypeChosen() const
{
    // True only while a type button is checked, which ShowSpriteTypeOption keeps in step with the
    // document.
    return spriteTypeGroup_->checkedButton() != nullptr;
}

void frmFrambly::UpdateMRUMenu()
{
    bool any = false;
    for (int n = 0; n < settings::MRUFiles::kCount; ++n) {
        const QString path = platform::FromUtf8(settings_.RecentFiles.Item(n));
        mnuFileMRUFile_[n]->setVisible(!path.isEmpty());
        if (!path.isEmpty()) {
            // The slot number plus one is the mnemonic: slot 0 reads "&1 " followed by the escaped
            // path.
            mnuFileMRUFile_[n]->setText(QStringLiteral("&%1 ").arg(n + 1) + MenuText(path));
            any = true;
        }
    }
    mnuFileSeparator2_->setVisible(any);
}

bool frmFrambly::QuerySaveChanges()
{
    // Returns true when the caller must stop. An unchanged document never asks and lets the caller
    // go ahead.
    if (!document_.FileChanged)
        return false;
    switch (platform::ShowMessageBox("Save changes to sprite file?", kTitle, platform::MessageIcon::Question,
                                     platform::MessageButtons::YesNoCancel)) {
    case platform::MessageAnswer::No: return false;
    // Yes saves, and a save that fails or is refused stops the caller too.
    case platform::MessageAnswer::Yes: return !SaveFile();
    // Cancel, or any other answer, stops the caller.
    default: return true;
    }
}

// Neither a document without a type nor one without images can be saved
// (a sprite file of no images is one no reader opens again).
bool frmFrambly::RefuseUnsavable()
{
    if (!IsSpriteTypeChosen()) {
        Say("Please select a sprite type first.");
        return true;
    }
    if (document_.CurrentSprite.NumberOfSpritesInFile() == 0) {
        Say("The sprite file has no images, so it cannot be saved.");
        return true;
    }
    return false;
}

bool frmFrambly::SaveTo(const QString& fileName)
{
    BeginBusy(QStringLiteral("Saving ") + fileName + QStringLiteral("..."));
    const bool saved = document_.CurrentSprite.Save(platform::ToUtf8(fileName));
    EndBusy();
    return saved;
}

bool frmFrambly::SaveFile()
{
    // An untitled document goes through Save As.
    if (document_.CurrentSpriteFileName.isEmpty())
        return SaveFileAs();
    if (RefuseUnsavable())
        return false;
    // A change of type renames the document, maybe to another file of the folder.
    if (!documentFile_.MaySaveTo(platform::ToUtf8(document_.CurrentSpriteFileName), kTitle))
        return false;
    const bool saved = SaveTo(document_.CurrentSpriteFileName);
    // The document counts as unchanged only after a save that succeeded.
    if (saved) {
        document_.FileChanged = false;
        documentFile_.SavedTo(platform::ToUtf8(document_.CurrentSpriteFileName));
        UpdateWindowTitle();
    }
    return saved;
}

bool frmFrambly::SaveFileAs()
{
    if (RefuseUnsavable())
        return false;
    const int type = document_.CurrentSprite.SpriteType();
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.title = "Save File As...";
    // The SPR filter is used for a Creatures 1 sprite and the S16 filter for any other type.
    request.filter = type == media::kSpriteTypeCreatures1 ? "Creatures 1 Sprite Files (*.spr)|*.spr"
                                                          : "Creatures 2 Sprite Files (*.s16)|*.s16";
    request.initialFolder = DialogFolder(DocumentDialog::SaveAs);
    request.fileName = platform::ToUtf8(ui_common::GetFileNameFromPath(document_.CurrentSpriteFileName));
    request.defaultExtension = platform::ToUtf8(ExtensionOfType(type));
    request.flags = platform::OFN_HIDEREADONLY | platform::OFN_OVERWRITEPROMPT | platform::OFN_PATHMUSTEXIST;
    const platform::FileDialogResult answer = platform::ShowFileDialog(request);
    if (!answer.accepted || answer.paths.empty())
        return false;
    // The chosen name gets the type's extension before the checks and the save.
    const QString chosen = ui_common::DocumentPath(WithTypeExtension(platform::FromUtf8(answer.Path()), type));
    // The folder is remembered even if the save is then refused or fails.
    RememberDialogFolder(DocumentDialog::SaveAs, platform::ToUtf8(QFileInfo(chosen).absolutePath()));
    if (!documentFile_.MaySaveAsTo(platform::ToUtf8(chosen), kTitle))
        return false;
    const bool saved = SaveTo(chosen);
    if (saved) {
        document_.CurrentSpriteFileName = chosen;
        document_.FileChanged = false;
        documentFile_.SavedTo(platform::ToUtf8(chosen));
        UpdateWindowTitle();
        // Only a successful Save As adds the new name to the recent files.
        settings_.RecentFiles.Add(platform::ToUtf8(chosen));
        UpdateMRUMenu();
    }
    return saved;
}

void frmFrambly::ConvertTo(int spriteType)
{
    // Clicking the type the document already has does nothing.
    if (document_.CurrentSprite.SpriteType() == spriteType)
        return;
    BeginBusy(ConversionStatus(spriteType));
    const bool converted = document_.CurrentSprite.SetSpriteType(spriteType);
    // The thumbnails are rebuilt whether or not the conversion worked.
    view_->InvalidateThumbnails();
    if (converted) {
        document_.FileChanged = true;
        // A converted document is renamed for its new type; an untitled one stays untitled.
        if (!document_.CurrentSpriteFileName.isEmpty())
            document_.CurrentSpriteFileName = ConvertedFileName(document_.CurrentSpriteFileName, spriteType);
    } else {
        // On failure the buttons go back to showing the document's type.
        ShowSpriteTypeOption();
    }
    UpdateWindowTitle();
    EndBusy();
    // The thumbnails are redrawn after the busy state ends.
    view_->ShowThumbnails();
}

void frmFrambly::mnuFileNew_Click()
{
    if (QuerySaveChanges())
        return;
    document_.CurrentSpriteFileName.clear();
    documentFile_.Forget();
    document_.CurrentSprite = media::Sprite();
    // A new document takes the default type from the settings.
    document_.CurrentSprite.SetSpriteType(settings_.DefaultSpriteType);
    view_->InvalidateThumbnails();
    view_->ResetView();
    emit documentReplaced();
    RefreshDisplay();
    // The plain title and the cleared flag come after RefreshDisplay, which would otherwise show
    // the title from the flag as it stood before.
    setWindowTitle(QString::fromLatin1(kTitle));
    document_.FileChanged = false;
}

void frmFrambly::mnuFileOpen_Click()
{
    if (QuerySaveChanges())
        return;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.title = "Open Sprite File...";
    request.filter = kOpenFilter;
    // The filter index is 1-based, so 1 selects "All Sprite Files".
    request.filterIndex = 1;
    request.initialFolder = settings_.CurrentLoadFolder;
    request.flags = platform::OFN_HIDEREADONLY | platform::OFN_FILEMUSTEXIST;
    const platform::FileDialogResult answer = platform::ShowFileDialog(request);
    if (!answer.accepted || answer.paths.empty())
        return;
    const QString chosen = platform::FromUtf8(answer.Path());
    // The load folder is remembered before the read, so even a failed open starts the next dialog
    // there.
    settings_.CurrentLoadFolder = platform::ToUtf8(QFileInfo(chosen).absolutePath());
    OpenSpriteFile(chosen);
}

void frmFrambly::mnuFileMRUFile_Click(int index)
{
    // Opens the file only when QuerySaveChanges lets the action go ahead.
    if (!QuerySaveChanges())
        OpenSpriteFile(platform::FromUtf8(settings_.RecentFiles.Item(index)));
}

void frmFrambly::mnuHelpTopics_Click()
{
    platform::ShowHelpContents(helpFile_);
}

void frmFrambly::mnuHelpAbout_Click()
{
    ui_common::frmAbout about(QString::fromLatin1(kTitle), ui_common::BuildVersion(), this);
    about.exec();
}

void frmFrambly::mnuToolsPreferences_Click()
{
    frmPreferences preferences(settings_, this);
    preferences.exec();
    // Redrawn because the preferences may have changed the settings the grid uses.
    RefreshDisplay();
}

void frmFrambly::closeEvent(QCloseEvent* event)
{
    // A cancelled or failed save keeps the window open and leaves the settings unwritten.
    if (QuerySaveChanges()) {
        event->ignore();
        return;
    }
    // Shows whatever UnsavedSettingsMessage makes of the save result, when it makes anything.
    if (const std::optional<std::string> unsaved = settings::UnsavedSettingsMessage(kTitle, SaveSettings(settings_)))
        Say(*unsaved);
    event->accept();
}

namespace {

void AnswerSpriteDrag(QDragMoveEvent* event)
{
    // A drag is taken only if it may copy and holds one sprite file; it is then marked as a copy.
    if ((event->possibleActions() & Qt::CopyAction) && DroppedSpriteFile(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace

void frmFrambly::dragEnterEvent(QDragEnterEvent* event)
{
    AnswerSpriteDrag(event);
}

void frmFrambly::dragMoveEvent(QDragMoveEvent* event)
{
    AnswerSpriteDrag(event);
}

void frmFrambly::dropEvent(QDropEvent* event)
{
    const auto path = DroppedSpriteFile(event->mimeData());
    if (!(event->possibleActions() & Qt::CopyAction) || !path) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The drop is accepted before the save question, so cancelling that question leaves the
    // dropped file unopened.
    if (!QuerySaveChanges())
        OpenSpriteFile(*path);
}

void frmFrambly::mouseMoveEvent(QMouseEvent* event)
{
    // Any mouse move over the window puts a leftover status back to the idle text.
    SetStatus(kReady);
    QMainWindow::mouseMoveEvent(event);
}

} // namespace frambly
