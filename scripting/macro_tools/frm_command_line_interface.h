#pragma once

#include "macro_sender.h"

#include "platform/registry_store.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace scripting {

// The macro console: one script in the one-line form is sent to a game and its
// reply shown. The last scripts are kept as a history in the main editor's key.
// While it is open it takes the place of the main window.
class frmCommandLineInterface : public QDialog {
    Q_OBJECT
public:
    // alwaysOnTop is the setting the console reads at start and keeps up to
    // date; it must outlive the console. useCreaturesVersion chooses the game
    // first sent to. mainWindow, when given, is shown again when the console closes.
    frmCommandLineInterface(QWidget* mainWindow, bool& alwaysOnTop, std::int32_t useCreaturesVersion,
                            QString helpFile, MacroSender send,
                            platform::RegistryStore& store = platform::RegistryStore::Default());
    ~frmCommandLineInterface() override;

    // Hides mainWindow and shows a fresh console in its place without waiting;
    // the console deletes itself when it closes.
    static frmCommandLineInterface* Open(QWidget* mainWindow, bool& alwaysOnTop, std::int32_t useCreaturesVersion,
                                         QString helpFile, MacroSender send);

    // The script box as a text control, for the word at its caret.
    QLineEdit* txtString() const;

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ArrangeControls();
    void ShowHistory();
    void Execute();
    void Help();
    void AlwaysOnTopClicked(bool checked);

    QPointer<QWidget> mainWindow_;
    // Where the main window was when the console took its place.
    std::optional<QPoint> mainWindowPlace_;
    bool& CLIAlwaysOnTop;
    QString helpFile_;
    MacroSender send_;
    platform::RegistryStore& store_;
    QStringList history_;
    // Added to the history as stored when the console closes.
    QStringList scriptsSent_;

    QLabel* lblMacro = nullptr;
    QComboBox* cboScript = nullptr;
    QPushButton* cmdExecute = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdHelp = nullptr;
    QLabel* lblReply = nullptr;
    QPlainTextEdit* txtReply = nullptr;
    QCheckBox* chkCreatures2 = nullptr;
    QCheckBox* chkAlwaysOnTop = nullptr;
};

} // namespace scripting
