/*
 * Runs the main window's commands that bring images into the current sprite and take them out. The
 * constructor wires each command to a menu action or to a drag signal of the picture. Import,
 * drops and Paste each work out a 1-based insert position, check room against kMostImagesInSprite
 * and insert into the document's CurrentSprite. They then call ImagesInserted so the thumbnails
 * and the selection flags match the new count before the title and view are refreshed. Copy, Cut
 * and Export pair the view's 0-based selection indices with the sprite's 1-based image numbers.
 * After each accepted file dialog, its folder is remembered on the window.
 */
#include "image_commands.h"

#include "export_naming.h"
#include "frm_export.h"
#include "frm_frambly.h"
#include "frm_multiple_file_converter.h"
#include "image_clipboard.h"
#include "images_clipboard_block.h"
#include "sprite_picture.h"
#include "sprite_view.h"

#include "core/media/sprite.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/qt/text_codec.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace frambly {
namespace {

using platform::MessageIcon;

// Title of every message box shown by Say.
constexpr const char* kProgramTitle = "Frambly";
constexpr const char* kChooseTypeFirst = "Please select a sprite type first.";

// Shows a message box under the program title, with an exclamation icon unless another is given.
void Say(const std::string& text, MessageIcon icon = MessageIcon::Exclamation)
{
    platform::ShowMessageBox(text, kProgramTitle, icon);
}

// The extension test used throughout: the last three characters lowercased, so "a.BMP" gives
// "bmp"; no dot is required.
QString LastThreeLower(const QString& path) { return path.right(3).toLower(); }

// The absolute folder of a path, converted through QString and back to UTF-8; used to remember
// where a file dialog ended.
std::string FolderOf(const std::string& path)
{
    return platform::ToUtf8(QFileInfo(platform::FromUtf8(path)).absolutePath());
}

} // namespace

// A missing or empty URL list counts as nothing to import. Each URL must also be a local file, so
// a remote link refuses the list even when its name ends in an accepted extension.
bool HasImportableFiles(const QMimeData* oData)
{
    if (!oData || !oData->hasUrls() || oData->urls().isEmpty())
        return false;
    for (const QUrl& url : oData->urls()) {
        const QString ending = LastThreeLower(url.toLocalFile());
        if (!url.isLocalFile() || (ending != u"bmp" && ending != u"spr" && ending != u"s16"))
            return false;
    }
    return true;
}

// The window is the QObject parent, so this object is deleted with it. Menu items are looked up by
// name, and the picture's drag signals are routed to DragOver and Drop.
ImageCommands::ImageCommands(frmFrambly& window) : QObject(&window), window_(window)
{
    connect(window.MenuItem("mnuEditImport"), &QAction::triggered, this, &ImageCommands::mnuEditImport);
    connect(window.MenuItem("mnuEditCopy"), &QAction::triggered, this, &ImageCommands::mnuEditCopy);
    connect(window.MenuItem("mnuEditCut"), &QAction::triggered, this, &ImageCommands::mnuEditCut);
    connect(window.MenuItem("mnuEditPaste"), &QAction::triggered, this, &ImageCommands::mnuEditPaste);
    connect(window.MenuItem("mnuEditExport"), &QAction::triggered, this, &ImageCommands::mnuEditExport);
    connect(window.MenuItem("mnuToolsMultipleFileConverter"), &QAction::triggered, this,
            &ImageCommands::mnuToolsMultipleFileConverter);
    SpritePicture* picture = window.View()->Picture();
    // Enter and move events share DragOver; a QDragEnterEvent is a QDragMoveEvent, so one handler
    // serves both.
    connect(picture, &SpritePicture::dragEntered, this, [this](QDragEnterEvent* event) { DragOver(event, true); });
    connect(picture, &SpritePicture::dragMoved, this, [this](QDragMoveEvent* event) { DragOver(event, false); });
    // Leaving the picture removes any insert marker a drag had shown.
    connect(picture, &SpritePicture::dragLeft, this, [this] { window_.View()->HideInsertMarker(); });
    connect(picture, &SpritePicture::dropped, this, &ImageCommands::Drop);
}

// ---- Import and drops ----

int ImageCommands::ImportPosition() const
{
    // Gives the 1-based place where Import puts new images. In the grid this is the focused index
    // plus one, the focused image's own place; in the zoom view it is the zoomed image number.
    const SpriteView& view = *window_.View();
    // An empty sprite takes new images at 1, whatever the view shows.
    if (window_.Document().CurrentSprite.NumberOfSpritesInFile() == 0)
        return 1;
    // Without a focused image the images go first.
    const int position = view.ThumbnailMode() ? view.Selection().Focused() + 1 : view.ZoomedImage();
    // InsertImageBeforeAfter above zero puts the images one place later. Example: focus on index 2
    // gives 3, or 4 with the after setting; no focus gives 0, raised to 1 by std::max.
    return std::max(1, position + (window_.Settings().InsertImageBeforeAfter > 0 ? 1 : 0));
}

void ImageCommands::mnuEditImport()
{
    // Without a chosen sprite type only a message is shown and no dialog opens.
    if (!window_.IsSpriteTypeChosen()) {
        Say(kChooseTypeFirst);
        return;
    }
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.title = "Import...";
    request.filter = "Windows Bitmap Files (*.bmp)|*.bmp|Creatures Sprite Files (*.spr;*.s16)|*.spr;*.s16|"
                     "All Files (*.*)|*.*";
    request.initialFolder = window_.DialogFolder(frmFrambly::DocumentDialog::Import);
    // Several files can be picked at once; the dialog refuses names that do not exist.
    request.flags = platform::OFN_ALLOWMULTISELECT | platform::OFN_PATHMUSTEXIST | platform::OFN_FILEMUSTEXIST
                    | platform::OFN_EXPLORER | platform::OFN_LONGNAMES;
    const auto result = platform::ShowFileDialog(request);
    // Cancelling, or a dialog giving no path, leaves the document and the remembered folder
    // unchanged.
    if (!result.accepted || result.paths.empty())
        return;
    // The folder of result.Path() becomes the starting folder of the next Import dialog.
    window_.RememberDialogFolder(frmFrambly::DocumentDialog::Import, FolderOf(result.Path()));
    // The position is taken once; ImportFiles moves it on after each file.
    const int position = ImportPosition();
    // A single file goes straight to ImportFile; several go through ImportFiles, which sorts them
    // first.
    if (result.paths.size() == 1) {
        ImportFile(platform::FromUtf8(result.Path()), position);
    } else {
        QStringList files;
        for (const std::string& path : result.paths)
            files << platform::FromUtf8(path);
        ImportFiles(files, position);
    }
    // This runs even when nothing was inserted, so the thumbnails and selection match the sprite's
    // count after every accepted dialog.
    ImagesInserted();
    window_.UpdateWindowTitle();
    window_.View()->ShowThumbnails();
}

int ImageCommands::ImportFiles(QStringList colFiles, int nPosition)
{
    // Names that compare equal without regard to case keep their given order, because the sort is
    // stable.
    std::stable_sort(colFiles.begin(), colFiles.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    int inserted = 0;
    // A file that adds nothing lets the next file take its place. Example: "A.bmp" and then a
    // three-image "b.spr" imported at 5 fill place 5 and places 6 to 8.
    for (const QString& file : colFiles)
        inserted += ImportFile(file, nPosition + inserted);
    return inserted;
}

int ImageCommands::ImportFile(const QString& sFilename, int nPosition)
{
    // The file kind is chosen by the ending alone; any other ending adds nothing and gives 0.
    const QString ending = LastThreeLower(sFilename);
    if (ending == u"bmp")
        return ImportBitmapFile(sFilename, nPosition);
    if (ending == u"spr" || ending == u"s16")
        return ImportSpriteFile(sFilename, nPosition);
    return 0;
}

bool ImageCommands::RoomFor(int images)
{
    // Compares the count after the addition with kMostImagesInSprite; when the limit would be
    // passed, the user is told and the caller adds nothing.
    if (window_.Document().CurrentSprite.NumberOfSpritesInFile() + images <= kMostImagesInSprite)
        return true;
    Say("A sprite file holds at most 32767 images, so these images were not added.");
    return false;
}

int ImageCommands::ImportBitmapFile(const QString& sFilename, int nPosition)
{
    media::Sprite& sprite = window_.Document().CurrentSprite;
    // The new image is made by the current sprite before loading, and only the load runs inside
    // the busy state.
    auto image = sprite.NewSpriteImage();
    window_.BeginBusy(QStringLiteral("Importing from ") + sFilename + QStringLiteral("..."));
    const bool loaded = image->LoadBitmapFile(platform::ToUtf8(sFilename));
    window_.EndBusy();
    // Room is checked only after a successful load, so a failed load never shows the count
    // message. A failed insert also gives 0 and leaves FileChanged as it was.
    if (!loaded || !RoomFor(1) || !sprite.InsertSpriteImage(nPosition, image))
        return 0;
    window_.Document().FileChanged = true;
    // For a Creatures 1 sprite, a width that is not a multiple of 4 only brings an information
    // message; the image stays inserted.
    if (sprite.SpriteType() == media::kSpriteTypeCreatures1 && image->Width() % 4 != 0)
        Say("Bitmap width is not a multiple of 4.", MessageIcon::Information);
    return 1;
}

int ImageCommands::ImportSpriteFile(const QString& sFilename, int nPosition)
{
    window_.BeginBusy(QStringLiteral("Importing from ") + sFilename + QStringLiteral("..."));
    // The file is loaded into its own Sprite, not the document's, so a failed load leaves the
    // current sprite untouched.
    media::Sprite file;
    const std::string path = platform::ToUtf8(sFilename);
    // ".spr" files load through LoadSpriteFile; the only other ending ImportFile sends here,
    // "s16", loads through LoadS16File.
    const bool loaded = LastThreeLower(sFilename) == u"spr" ? file.LoadSpriteFile(path) : file.LoadS16File(path);
    window_.EndBusy();
    const int count = loaded ? file.NumberOfSpritesInFile() : 0;
    // The whole file must fit: with too little room, none of its images are added.
    if (count == 0 || !RoomFor(count))
        return 0;
    media::Sprite& sprite = window_.Document().CurrentSprite;
    int inserted = 0;
    // The loaded file's images are numbered from 1. A refused insert leaves no gap, since the
    // place moves on only by images actually inserted.
    for (int i = 1; i <= count; ++i) {
        if (sprite.InsertSpriteImage(nPosition + inserted, file.SpriteImages(i)))
            ++inserted;
    }
    // FileChanged is set only when at least one image went in.
    if (inserted > 0)
        window_.Document().FileChanged = true;
    return inserted;
}

void ImageCommands::ImagesInserted()
{
    SpriteView& view = *window_.View();
    // Thumbnails are rebuilt, and Resize with bClear true clears every selection flag while making
    // one flag per image of the new count.
    view.InvalidateThumbnails();
    view.Selection().Resize(window_.Document().CurrentSprite.NumberOfSpritesInFile(), true);
}

void ImageCommands::DragOver(QDragMoveEvent* event, bool entering)
{
    (void)entering;
    SpriteView& view = *window_.View();
    // The marker is shown only for a copy of importable files; anything else is ignored and hides
    // a marker left from an earlier move.
    if (!(event->possibleActions() & Qt::CopyAction) || !HasImportableFiles(event->mimeData())) {
        event->ignore();
        view.HideInsertMarker();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The marker follows the pointer in the picture's coordinates.
    view.ShowInsertMarkerAt(event->position().toPoint());
}

void ImageCommands::Drop(QDropEvent* event)
{
    SpriteView& view = *window_.View();
    // The drop is refused under the same test that DragOver uses.
    if (!(event->possibleActions() & Qt::CopyAction) || !HasImportableFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The marker's place is read before the marker is hidden.
    const int marker = view.InsertPosition();
    view.HideInsertMarker();
    // The drop is already accepted here, so without a sprite type only the message follows.
    if (!window_.IsSpriteTypeChosen()) {
        Say(kChooseTypeFirst);
        return;
    }
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        files << url.toLocalFile();
    // In the grid the 0-based marker place becomes a 1-based position, and no marker means the
    // front; e.g. marker 3 gives position 4. In the zoom view the zoomed image number is used, one
    // later with the after setting, and an empty sprite takes the images at 1.
    int position = 1;
    if (view.ThumbnailMode())
        position = marker >= 0 ? marker + 1 : 1;
    else if (window_.Document().CurrentSprite.NumberOfSpritesInFile() > 0)
        position = view.ZoomedImage() + (window_.Settings().InsertImageBeforeAfter > 0 ? 1 : 0);
    // The position is not passed through ImportPosition, so the drop place rather than the focus
    // decides where the images go.
    ImportFiles(files, position);
    ImagesInserted();
    window_.Document().FileChanged = true;
    window_.UpdateWindowTitle();
    view.ShowThumbnails();
    // Scrolls so that the focused image is in sight once the grid is shown.
    view.ScrollToFocusedImage();
}

// ---- The clipboard ----

std::vector<std::shared_ptr<media::Bitmap>> ImageCommands::SelectedImages() const
{
    // Selection indices are 0-based and SpriteImages takes 1-based numbers, hence index + 1. An
    // index without an image is left out, so the result can be shorter than the selection.
    std::vector<std::shared_ptr<media::Bitmap>> images;
    for (const int index : window_.View()->Selection().SelectedIndices()) {
        if (auto image = window_.Document().CurrentSprite.SpriteImages(index + 1))
            images.push_back(std::move(image));
    }
    return images;
}

bool ImageCommands::mnuEditCopy()
{
    // Copy works only in the grid with at least one image selected; false then means nothing was
    // copied, which keeps Cut from deleting.
    if (!window_.View()->ThumbnailMode() || window_.View()->Selection().CountSelected() == 0)
        return false;
    // These raw pointers stay valid because `selected` holds the shared images until the function
    // ends.
    std::vector<const media::Bitmap*> images;
    const auto selected = SelectedImages();
    for (const auto& image : selected)
        images.push_back(image.get());
    // The sprite type goes to the clipboard with the images. A failed private block gives false,
    // so Cut deletes nothing. A failed bitmap copy still gives true.
    switch (CopyImagesToClipboard(images, window_.Document().CurrentSprite.SpriteType())) {
    case ImageCopyResult::Copied: return true;
    case ImageCopyResult::BlockFailed: Say("Could not copy FramblyImages to clipboard!"); return false;
    case ImageCopyResult::BitmapFailed: Say("Could not copy DIB to clipboard!"); return true;
    }
    return false;
}

void ImageCommands::mnuEditCut()
{
    // Images are deleted only when Copy returns true.
    if (mnuEditCopy())
        window_.View()->DeleteImages();
}

void ImageCommands::mnuEditPaste()
{
    SpriteView& view = *window_.View();
    // Paste acts only in the grid, so the insert place can come from the focus.
    if (!view.ThumbnailMode())
        return;
    if (!window_.IsSpriteTypeChosen()) {
        Say(kChooseTypeFirst);
        return;
    }
    const int focused = view.Selection().Focused();
    // A focused index f gives place f + 1, just before the focused image, or f + 2 with the after
    // setting; e.g. focus 4 gives 5 or 6. No focus gives 1.
    const int position =
        focused < 0 ? 1 : focused + 1 + (window_.Settings().InsertImageBeforeAfter > 0 ? 1 : 0);
    // Only the Block and Bitmap results carry images; every other source ends the paste, some of
    // them with a message.
    PastedImages pasted = PasteImagesFromClipboard();
    switch (pasted.source) {
    case ImagePasteSource::Nothing: return;
    case ImagePasteSource::DamagedBlock: Say("The images on the clipboard are damaged, so nothing was pasted."); return;
    case ImagePasteSource::BitmapTooLarge:
        Say("The picture on the clipboard is more than 32767 pixels wide or high, so it was not pasted.");
        return;
    case ImagePasteSource::Block:
    case ImagePasteSource::Bitmap: break;
    }
    // Room is checked for all pasted images at once, so a paste either fits whole or adds nothing.
    if (!RoomFor(int(pasted.images.size())))
        return;
    InsertPasted(std::move(pasted.images), position);
}

void ImageCommands::InsertPasted(std::vector<media::Bitmap> images, int position)
{
    // Each Bitmap is moved into its own shared image, which leaves the vector's elements
    // moved-from.
    media::Sprite& sprite = window_.Document().CurrentSprite;
    int inserted = 0;
    for (media::Bitmap& image : images) {
        if (sprite.InsertSpriteImage(position + inserted, std::make_shared<media::Bitmap>(std::move(image))))
            ++inserted;
    }
    // When every insert is refused, the view and the selection are left as they were.
    if (inserted == 0)
        return;
    // ImagesInserted clears every flag, so afterwards only the pasted images are selected and the
    // first of them is focused. Example: three images at position 5 select indices 4 to 6.
    ImagesInserted();
    ImageSelection& selection = window_.View()->Selection();
    for (int i = 0; i < inserted; ++i)
        selection.SetSelected(position - 1 + i, true);
    selection.Focus(position - 1);
    window_.Document().FileChanged = true;
    window_.UpdateWindowTitle();
    window_.View()->ShowThumbnails();
    window_.View()->ScrollToFocusedImage();
}

// ---- Export ----

bool ImageCommands::ChooseExportFile(const std::string& filter, std::string& path, int& filterIndex,
                                     const std::string& proposedName)
{
    // path and filterIndex are written only when the dialog is accepted; a cancel leaves them as
    // the caller set them.
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.title = "Export...";
    request.filter = filter;
    request.fileName = proposedName;
    // The extension follows the filter chosen; "All Files" writes a bitmap
    // unless the typed name ends in a sprite file's extension.
    request.defaultExtension = "bmp";
    request.initialFolder = window_.DialogFolder(frmFrambly::DocumentDialog::Export);
    // Overwriting an existing file asks first; the folder must exist, but the file need not.
    request.flags = platform::OFN_OVERWRITEPROMPT | platform::OFN_PATHMUSTEXIST | platform::OFN_EXPLORER
                    | platform::OFN_LONGNAMES;
    const auto result = platform::ShowFileDialog(request);
    if (!result.accepted || result.paths.empty())
        return false;
    path = result.Path();
    // The filter number chosen is later turned into a file type by ExportTypeForSaveChoice.
    filterIndex = result.filterIndex;
    window_.RememberDialogFolder(frmFrambly::DocumentDialog::Export, FolderOf(path));
    return true;
}

void ImageCommands::ExportImage(const media::Bitmap& image, int fileType, const std::string& path)
{
    // A bitmap is written straight from the image; every other type goes through a one-image
    // sprite built from a copy.
    if (fileType == kExportBitmap) {
        window_.BeginBusy(QStringLiteral("Exporting to ") + platform::FromUtf8(path) + QStringLiteral("..."));
        image.SaveBitmapFile(path);
        window_.EndBusy();
        return;
    }
    ExportAsOneSprite({std::make_shared<media::Bitmap>(image)}, fileType, path);
}

// fileType 1-3 are the sprite types; every image is copied, so the document's own keep their type.
void ImageCommands::ExportAsOneSprite(const std::vector<std::shared_ptr<media::Bitmap>>& images, int fileType,
                                      const std::string& path)
{
    window_.BeginBusy(QStringLiteral("Exporting to ") + platform::FromUtf8(path) + QStringLiteral("..."));
    media::Sprite sprite;
    // The type is set on the new, empty sprite before any image is added.
    sprite.SetSpriteType(fileType);
    for (const auto& image : images)
        sprite.AddSpriteImage(std::make_shared<media::Bitmap>(*image));
    // The busy state spans both building the sprite and saving it.
    sprite.Save(path);
    window_.EndBusy();
}

void ImageCommands::mnuEditExport()
{
    const media::Sprite& sprite = window_.Document().CurrentSprite;
    const SpriteView& view = *window_.View();
    // An empty sprite exports nothing and opens no dialog.
    if (sprite.NumberOfSpritesInFile() == 0)
        return;
    std::string path;
    int filterIndex = 1;
    const bool zoomed = !view.ThumbnailMode();
    // One image is exported through a Save dialog that offers all four types: the zoomed image, or
    // in the grid the only selected one, numbered index + 1.
    if (zoomed || view.Selection().CountSelected() == 1) {
        const auto image =
            zoomed ? sprite.SpriteImages(view.ZoomedImage()) : sprite.SpriteImages(view.Selection().FirstSelected() + 1);
        if (!image || !ChooseExportFile("Windows Bitmap Files (*.bmp)|*.bmp|Creatures 1 Sprite Files (*.spr)|*.spr|"
                                        "Creatures 2 Sprite Files (*.s16)|*.s16|All Files (*.*)|*.*",
                                        path, filterIndex))
            return;
        // The type written comes from ExportTypeForSaveChoice, using the filter number and the
        // path.
        ExportImage(*image, ExportTypeForSaveChoice(filterIndex, path), path);
        return;
    }
    ExportChoices choices;
    // The export dialog starts with the export folder as the prefix for automatic names.
    choices.sPrefix = window_.DialogFolder(frmFrambly::DocumentDialog::Export);
    frmExport dialog(&window_);
    if (!dialog.Display(choices))
        return;
    const auto selected = SelectedImages();
    // Any of the sprite types writes all selected images into one file; the Save dialog offers
    // .spr only for Creatures 1 and .s16 for the others.
    if (choices.nFileType >= kExportCreatures1Sprite && choices.nFileType <= kExportCreatures2Sprite565) {
        const char* filter = choices.nFileType == kExportCreatures1Sprite ? "Creatures 1 Sprite Files (*.spr)|*.spr"
                                                                          : "Creatures 2 Sprite Files (*.s16)|*.s16";
        if (ChooseExportFile(filter, path, filterIndex))
            ExportAsOneSprite(selected, choices.nFileType, path);
        return;
    }
    // Only the bitmap type writes one file per image; any other type ends the command here.
    if (choices.nFileType != kExportBitmap)
        return;
    const std::vector<int> indices = view.Selection().SelectedIndices();
    for (size_t i = 0; i < selected.size() && i < indices.size(); ++i) {
        // Option 1 asks for each file, proposing a name from the document's file name and the
        // image's number counted from SpriteNumbering. A cancel stops all remaining images, and
        // the files already written stay.
        if (choices.nOption == 1) {
            const std::string proposed = ProposedExportName(platform::ToUtf8(window_.Document().CurrentSpriteFileName),
                                                            window_.Settings().SpriteNumbering + indices[i]);
            if (!ChooseExportFile("Windows Bitmap Files (*.bmp)|*.bmp", path, filterIndex, proposed))
                return;
        } else if (choices.nOption == 2) {
            // Option 2 builds each path without asking, from the prefix and the image's 1-based
            // number, with the suffix start and zero padding chosen in the dialog.
            path = AutomaticExportPath(choices.sPrefix, indices[i] + 1, choices.nStartSuffixAt,
                                       choices.bPadWithZeroes, choices.nHowManyZeros);
        } else {
            // Any other option writes nothing.
            return;
        }
        ExportImage(*selected[i], kExportBitmap, path);
    }
}

void ImageCommands::mnuToolsMultipleFileConverter()
{
    // The converter runs modally with the main window as parent; the command returns when it is
    // closed.
    frmMultipleFileConverter dialog(&window_);
    dialog.exec();
}

} // namespace frambly
