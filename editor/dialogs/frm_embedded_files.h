#pragma once

#include <QDialog>

#include <string>

class QListWidget;
class QPushButton;

namespace document {
class COB;
}

namespace editor {

// The sound and sprite files a Creatures 2 document carries: lists them, adds
// files from disk (Add, or dropped on the dialog or any of its controls),
// deletes them and writes them back out. Adding a file also makes it a
// required file of every agent whose scripts name it. Works on the document
// directly; adding and deleting mark it changed.
class frmEmbeddedFiles : public QDialog {
    Q_OBJECT

public:
    explicit frmEmbeddedFiles(document::COB& cob, QWidget* owner = nullptr);
    ~frmEmbeddedFiles() override;

    // Files up to this size can be carried; the object file stores 32-bit lengths.
    static constexpr qint64 kLargestFile = 0x7fffffff;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildControls();
    void BuildLayout();
    void Form_Load();
    void cmdAddEmbeddedFile_Click();
    void cmdDeleteEmbeddedFile_Click();
    void cmdExtract_Click();
    // name "" takes the file's own name.
    void AddEmbeddedFileFromPath(QString name, const QString& path);
    bool IsDuplicate(const QString& name) const;
    void MarkRequiredFile(const std::string& name);
    // False when the user cancelled the dialog.
    bool ExtractWithDialog(int index);
    void ExtractEmbeddedFile(const QString& path, int index);
    void Form_OLEDragOver(QDragMoveEvent* event, bool entering);
    void Form_OLEDragDrop(QDropEvent* event);

    document::COB& cob_;
    bool dropAllowed_ = false;

    QListWidget* lstEmbeddedFiles_ = nullptr;
    QPushButton* cmdAddEmbeddedFile_ = nullptr;
    QPushButton* cmdDeleteEmbeddedFile_ = nullptr;
    QPushButton* cmdExtract_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

} // namespace editor
