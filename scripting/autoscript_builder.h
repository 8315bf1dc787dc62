#pragma once

#include "macro_sender.h"

#include "core/document/cob.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace scripting {

// Where AutoScript takes its scripts from.
enum class AutoScriptSource { None, Creatures1, Creatures2, ObjectFile };

// Builds scripts for one class into the document from what a game reports or
// from the object scripts of another document. Every request goes through the
// sender; a failed request counts as an empty reply. Each build says whether it
// stored anything, after a message of its own when it found nothing.
class AutoScriptBuilder {
public:
    using StatusHandler = std::function<void(const QString& text)>;

    AutoScriptBuilder(document::COB& cob, MacroSender send, StatusHandler status);

    // The Creatures 1 events 0 to 72 of a class.
    static constexpr int kCreatures1LastEvent = 72;

    // Event scripts of the class, added to the document as object scripts.
    bool ExtractFromCreatures1(const QString& objectClass);
    bool ExtractFromCreatures2(const QString& objectClass);

    // A remover for the classes of source's object scripts, or for a class as
    // the game reports it. A Creatures 2 document gets an agent first.
    bool RemoverFromObjectScripts(const document::COB& source);
    bool RemoverFromCreatures1(const QString& objectClass);
    bool RemoverFromCreatures2(const QString& objectClass);

    // The numbers a Creatures 2 "dde: gids ..." query answers (empty when the
    // request failed or the reply names none).
    std::vector<int> QueryCreatures2(const QString& query);

    // A Creatures 2 document without a selected agent gets one: the first
    // agent, or a new one when it has none. A Creatures 1 document is left alone.
    void EnsureSelectedAgent();

private:
    QString Ask(int game, const QString& query);
    void SetStatus(const QString& text) const;
    void ShowScanStatus(int event) const;
    void AddFoundObjectScript(const QString& objectClass, int event, const QString& body);
    bool FinishExtract(bool found, const QString& objectClass);
    bool FinishGameRemover(bool found, const QString& objectClass, const std::string& events);
    void StoreRemover(const std::string& output);

    document::COB& cob_;
    MacroSender send_;
    StatusHandler status_;
};

} // namespace scripting
