#pragma once

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace editor {

class PictureView;

// The controls of the main window's document view, by their names. The
// window builds them (BuildDocumentView); the document commands, the game
// and tool commands and the dialogs reach them through here.
struct DocumentView {
    QLabel* lblCOBName = nullptr;
    QLineEdit* txtCOBName = nullptr;
    QComboBox* cboAgentName = nullptr;
    QPushButton* cmdAddAgent = nullptr;
    QPushButton* cmdDeleteAgent = nullptr;
    QLabel* lblDescription = nullptr;
    QPlainTextEdit* txtDescription = nullptr;

    QTabWidget* tabMain = nullptr;
    // The five pages of tabMain, in their order; tabs 1 and 4 are taken out
    // of tabMain in the Creatures 1 layout.
    QWidget* tabInstallScripts = nullptr;
    QWidget* tabRemoverScripts = nullptr;
    QWidget* tabObjectScripts = nullptr;
    QWidget* tabPicture = nullptr;
    QWidget* tabOtherData = nullptr;

    QListWidget* lstInstallScripts = nullptr;
    QPushButton* cmdAddInstallScript = nullptr;
    QPushButton* cmdDeleteInstallScript = nullptr;
    QPushButton* cmdEditInstallScript = nullptr;
    QPushButton* cmdInjectInstallScript = nullptr;

    QListWidget* lstRemoverScripts = nullptr;
    QPushButton* cmdImportRemoverScript = nullptr;
    QPushButton* cmdDeleteRemoverScript = nullptr;
    QPushButton* cmdEditRemoverScript = nullptr;
    QPushButton* cmdInjectRemoverScript = nullptr;
    QPushButton* cmdExportRemoverScript = nullptr;

    QListWidget* lstObjectScripts = nullptr;
    QPushButton* cmdAddObjectScript = nullptr;
    QPushButton* cmdDeleteObjectScript = nullptr;
    QPushButton* cmdEditObjectScript = nullptr;
    QPushButton* cmdInjectObjectScript = nullptr;

    PictureView* picPicture = nullptr;
    QLabel* lblPictureWidth = nullptr;
    QLineEdit* txtPictureWidth = nullptr;
    QLabel* lblPictureHeight = nullptr;
    QLineEdit* txtPictureHeight = nullptr;
    QPushButton* cmdPictureImport = nullptr;
    QPushButton* cmdPictureExport = nullptr;

    QGroupBox* fraRequiredFiles = nullptr;
    QListWidget* cboRequiredFiles = nullptr; // an edit line over an always shown list
    QLineEdit* cboRequiredFilesText = nullptr;
    QPushButton* cmdAddRequiredFile = nullptr;
    QPushButton* cmdDeleteRequiredFile = nullptr;

    QGroupBox* fraQuantity = nullptr;
    QLabel* lblQuantityAvailable = nullptr;
    QLineEdit* txtQuantityAvailable = nullptr;
    QLabel* lblQuantityUsed = nullptr;
    QLineEdit* txtQuantityUsed = nullptr;

    QGroupBox* fraInjections = nullptr;
    QLabel* lblInjectionsAmount = nullptr;
    QLineEdit* txtInjectionAmount = nullptr;
    QLabel* lblInjectionDelay = nullptr;
    QLineEdit* txtInjectionDelay = nullptr;

    QGroupBox* fraExpiration = nullptr;
    QLabel* lblExpirationDay = nullptr;
    QLineEdit* txtExpirationDay = nullptr;
    QLabel* lblExpirationMonth = nullptr;
    QLineEdit* txtExpirationMonth = nullptr;
    QLabel* lblExpirationYear = nullptr;
    QLineEdit* txtExpirationYear = nullptr;

    QPushButton* cmdEmbeddedFiles = nullptr;
    QPushButton* cmdAuthorInformation = nullptr;
    QCheckBox* chkCreatures2COB = nullptr;
};

} // namespace editor
