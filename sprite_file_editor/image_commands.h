#pragma once

#include <QObject>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace media {
class Bitmap;
}

namespace frambly {

class frmFrambly;

// The commands of the main window that bring images in and take them out:
// Import, file drops on the picture, Cut, Copy and Paste, Export, and the
// multiple file converter. Connected to the window's menu items and picture.
class ImageCommands : public QObject {
    Q_OBJECT
public:
    explicit ImageCommands(frmFrambly& window);

    void mnuEditImport();
    // Whether the selected images went on the clipboard in the private format.
    bool mnuEditCopy();
    void mnuEditCut();
    void mnuEditPaste();
    void mnuEditExport();
    void mnuToolsMultipleFileConverter();

    // Imports files at a 1-based position: sorted without regard to case, each
    // after the images of the one before. Gives the number of images inserted.
    int ImportFiles(QStringList colFiles, int nPosition);
    int ImportFile(const QString& sFilename, int nPosition);

private:
    int ImportBitmapFile(const QString& sFilename, int nPosition);
    int ImportSpriteFile(const QString& sFilename, int nPosition);
    bool RoomFor(int images);
    int ImportPosition() const;
    void ImagesInserted();

    void DragOver(QDragMoveEvent* event, bool entering);
    void Drop(QDropEvent* event);

    void InsertPasted(std::vector<media::Bitmap> images, int position);
    std::vector<std::shared_ptr<media::Bitmap>> SelectedImages() const;
    // A Save dialog of the export; the name chosen carries the extension of the type written.
    bool ChooseExportFile(const std::string& filter, std::string& path, int& filterIndex,
                          const std::string& proposedName = {});
    void ExportImage(const media::Bitmap& image, int fileType, const std::string& path);
    void ExportAsOneSprite(const std::vector<std::shared_ptr<media::Bitmap>>& images, int fileType,
                           const std::string& path);

    frmFrambly& window_;
};

// True when the data is a list of files, each ending (in any case) in "bmp",
// "spr" or "s16"; one other name refuses the whole list.
bool HasImportableFiles(const QMimeData* oData);

} // namespace frambly
