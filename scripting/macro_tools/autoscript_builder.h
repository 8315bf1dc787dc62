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
//
// A scan stops before its next request once the cancel check says so: the
// event scripts added by then stay (a remover is stored only whole). One build
// keeps at most kMostKeptScriptBytes of event scripts: the script that would
// pass it is not added, the scan ends there, and a message says so.
class AutoScriptBuilder {
public:
    using StatusHandler = std::function<void(const QString& text)>;
    using CancelCheck = std::function<bool()>;

    AutoScriptBuilder(document::COB& cob, MacroSender send, StatusHandler status, CancelCheck cancelled = {});

    // Far beyond the scripts of any real class (a few kilobytes an event), and
    // small enough that a game answering every query with megabytes cannot
    // fill the memory.
    static constexpr std::size_t kMostKeptScriptBytes = 4 * 1024 * 1024;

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
    void BeginBuild();
    // True from the moment the scan must stop before its next request.
    bool Stopping();
    void SetStatus(const QString& text) const;
    void ShowScanStatus(int event) const;
    // False when the script would pass what one build keeps; the scan stops then.
    bool AddFoundObjectScript(const QString& objectClass, int event, const QString& body);
    bool FinishExtract(bool found, const QString& objectClass);
    bool FinishGameRemover(bool found, const QString& objectClass, const std::string& events);
    void StoreRemover(const std::string& output);

    document::COB& cob_;
    MacroSender send_;
    StatusHandler status_;
    CancelCheck cancelled_;
    // Of the build under way.
    bool stopped_ = false;
    std::size_t keptBytes_ = 0;
    int keptScripts_ = 0;
};

} // namespace scripting
