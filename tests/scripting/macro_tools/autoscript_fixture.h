#pragma once

#include "scripting/macro_tools/frm_autoscript.h"

#include "file_dialog_answerer.h"
#include "message_recorder.h"
#include "window_child.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace autoscripttest {

using testsupport::ChildOf;

// One request as AutoScript sent it, with the status shown at that moment.
struct SentMacro {
    int game = 0;
    QString macro;
    QString status;
};

// A game that answers from a table; requests it has no answer for get an
// empty reply, and every request fails while failing is set.
class AutoScriptWindow : public testing::Test {
protected:
    AutoScriptWindow();

    void Open();
    // The document becomes an empty Creatures 2 document without agents.
    void NewCreatures2Document();
    scripting::MacroSender Sender();

    void Answer(int game, const char* macro, const char* reply);
    void Choose(const char* option) { ChildOf<QRadioButton>(*dialog, option)->click(); }
    void Pick(const char* list, const char* text);
    void SetClass(const char* family, const char* genus, const char* species);
    void Build() { ChildOf<QPushButton>(*dialog, "cmdBuild")->click(); }
    QString Status() { return ChildOf<QLabel>(*dialog, "lblStatus")->text(); }
    std::vector<QString> SentTexts() const;
    QStringList Items(const char* list);
    bool Closed() const { return dialog->isHidden() && dialog->result() == QDialog::Accepted; }

    // A Creatures 1 object file with these object scripts (multi-line form).
    std::string ObjectFile(const std::vector<std::string>& scripts);

    static QString Q(const char* text) { return QString::fromUtf8(text); }

    platform::MessageRecorder boxes;
    platform::FileDialogAnswerer dialogs;
    document::COB cob;
    scripting::GameInstallations games;
    std::map<std::pair<int, QString>, QString> replies;
    std::vector<SentMacro> sent;
    bool failing = false;
    std::unique_ptr<scripting::frmAutoScript> dialog;
};

} // namespace autoscripttest
