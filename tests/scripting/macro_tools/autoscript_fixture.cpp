/*
 * Builds the AutoScript dialog over a document and the installation flags, with a fake game
 * standing in for the link. The sender it hands the dialog records every request together with the
 * status label text at that moment. It then answers from the replies table, or fails every request
 * while failing is set. The widget helpers find controls by object name, so they need Open to have
 * created the dialog first.
 */
#include "autoscript_fixture.h"

#include "test_sandbox.h"

namespace autoscripttest {

AutoScriptWindow::AutoScriptWindow()
{
    // Both source options start enabled; a test turns one off before Open to see it disabled.
    games.Creatures1Installed = true;
    games.Creatures2Installed = true;
    // The default document is of type 1.
    cob.SetCOBType(1);
}

void AutoScriptWindow::Open()
{
    // Calling Open again replaces and destroys the previous dialog.
    dialog = std::make_unique<scripting::frmAutoScript>(cob, games, Sender());
    dialog->show();
}

void AutoScriptWindow::NewCreatures2Document()
{
    // Assigning a fresh COB drops every script and agent of the old document before its type is
    // set.
    cob = document::COB();
    cob.SetCOBType(2);
    ASSERT_EQ(cob.NumberOfAgents(), 0);
}

scripting::MacroSender AutoScriptWindow::Sender()
{
    // The lambda captures this, so it must not be used after the fixture is gone.
    return [this](int game, const QString& macro, QString& reply) {
        // A request is recorded before the failing check, so failed requests count in sent too.
        sent.push_back({game, macro, Status()});
        if (failing)
            return false;
        // A request without an answer leaves reply as the caller passed it and still reports
        // success.
        const auto found = replies.find({game, macro});
        if (found != replies.end())
            reply = found->second;
        return true;
    };
}

void AutoScriptWindow::Answer(int game, const char* macro, const char* reply)
{
    // A later answer for the same game and macro replaces the earlier one.
    replies[{game, Q(macro)}] = Q(reply);
}

void AutoScriptWindow::Pick(const char* list, const char* text)
{
    auto* box = ChildOf<QComboBox>(*dialog, list);
    const int index = box->findText(Q(text));
    ASSERT_GE(index, 0) << list << " has no " << text;
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for user picks, so it is
    // emitted here to run the dialog's handler as a real pick would.
    emit box->activated(index);
}

// QLineEdit::setText bypasses the boxes' validator, so tests can put in values that typing would
// refuse.
void AutoScriptWindow::SetClass(const char* family, const char* genus, const char* species)
{
    ChildOf<QLineEdit>(*dialog, "txtFamily")->setText(Q(family));
    ChildOf<QLineEdit>(*dialog, "txtGenus")->setText(Q(genus));
    ChildOf<QLineEdit>(*dialog, "txtSpecies")->setText(Q(species));
}

std::vector<QString> AutoScriptWindow::SentTexts() const
{
    std::vector<QString> texts;
    for (const auto& macro : sent)
        texts.push_back(macro.macro);
    return texts;
}

QStringList AutoScriptWindow::Items(const char* list)
{
    QStringList items;
    auto* box = ChildOf<QComboBox>(*dialog, list);
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Every call writes the same sandbox file, so each object file replaces the last; a failed save is
// only an EXPECT and the path is still returned.
std::string AutoScriptWindow::ObjectFile(const std::vector<std::string>& scripts)
{
    document::COB file;
    file.SetCOBType(1);
    for (const auto& script : scripts)
        file.AddObjectScript(script);
    const std::string path = testsupport::SandboxPath("source.cob");
    EXPECT_TRUE(file.Save(path));
    return path;
}

} // namespace autoscripttest
