/*
 * Fills a COB document with event scripts or a remover script, by questioning a running game
 * through the injected sender or by reading another document's object scripts. Each game build
 * calls BeginBuild to reset its stop flag and kept-size counters, checks Stopping before each
 * request, and ends in FinishExtract or FinishGameRemover, which report an empty result and mark
 * the document changed. Queries are wrapped by DdeRequest, and a failed send yields an empty
 * reply, which the loops treat as no script.
 */
#include "autoscript_builder.h"

#include "autoscript_text.h"

#include "core/document/script_forms.h"
#include "platform/message_box.h"
#include "platform/qt/text_codec.h"

#include <algorithm>
#include <utility>

namespace scripting {

namespace {

void ShowExclamation(const QString& text)
{
    platform::ShowMessageBox(platform::ToUtf8(text), kZephydTitle, platform::MessageIcon::Exclamation);
}

// For example, event 36 of 72 gives "Scanning for event 36 (50.00%)...".
QString ScanStatusText(int event, int lastEvent)
{
    return QStringLiteral("Scanning for event %1 (").arg(event) + FormatPercentage(event, lastEvent) +
           QStringLiteral(")...");
}

// One such prefix per class is placed before all the scrx commands of the remover.
std::string ClassRemoverHead(const std::string& objectClass)
{
    return "enum " + objectClass + ",kill targ,next,";
}

std::string EventRemover(const QString& objectClass, int event)
{
    // The class is converted to Windows-1252 so that it matches the byte strings the remover is
    // assembled from.
    return "scrx " + platform::ToCp1252(objectClass) + " " + std::to_string(event) + ",";
}

} // namespace

AutoScriptBuilder::AutoScriptBuilder(document::COB& cob, MacroSender send, StatusHandler status,
                                     CancelCheck cancelled)
    : cob_(cob), send_(std::move(send)), status_(std::move(status)), cancelled_(std::move(cancelled))
{
}

void AutoScriptBuilder::BeginBuild()
{
    stopped_ = false;
    keptBytes_ = 0;
    keptScripts_ = 0;
}

// The cancel check is consulted only until stopped_ is set; the flag then latches, and
// AddFoundObjectScript also sets it when the size limit is reached.
bool AutoScriptBuilder::Stopping()
{
    if (!stopped_ && cancelled_ && cancelled_())
        stopped_ = true;
    return stopped_;
}

QString AutoScriptBuilder::Ask(int game, const QString& query)
{
    QString reply;
    // A missing sender and a failed send both give an empty string, so callers cannot tell a
    // failure from an event without a script.
    if (!send_ || !send_(game, DdeRequest(query), reply))
        return {};
    return reply;
}

std::vector<int> AutoScriptBuilder::QueryCreatures2(const QString& query)
{
    return ReplyTokens(Ask(2, query));
}

void AutoScriptBuilder::SetStatus(const QString& text) const
{
    if (status_)
        status_(text);
}

void AutoScriptBuilder::ShowScanStatus(int event) const
{
    SetStatus(ScanStatusText(event, kCreatures1LastEvent));
}

void AutoScriptBuilder::EnsureSelectedAgent()
{
    // COBType 2 is the Creatures 2 form, the only one with agents; an out-of-range selection is
    // reset to the first agent.
    if (cob_.COBType() != 2)
        return;
    if (cob_.NumberOfAgents() <= 0)
        cob_.SetSelectedAgent(cob_.AddAgent());
    else if (cob_.SelectedAgent() < 0 || cob_.SelectedAgent() >= cob_.NumberOfAgents())
        cob_.SetSelectedAgent(0);
}

bool AutoScriptBuilder::AddFoundObjectScript(const QString& objectClass, int event, const QString& body)
{
    EnsureSelectedAgent();
    const QString script = QStringLiteral("scrp %1 %2,").arg(objectClass).arg(event) + body;
    std::string formatted = document::FormatScript(platform::ToCp1252(script));
    // Compared against the room left instead of keptBytes_ plus size, so the sum cannot overflow;
    // keptBytes_ never passes the limit, so the subtraction cannot wrap. With 4,190,000 bytes
    // kept, 4,304 remain, so a 5,000-byte script stops the build.
    if (formatted.size() > kMostKeptScriptBytes - keptBytes_) {
        stopped_ = true;
        ShowExclamation(QStringLiteral("AutoScript stopped at event %1 %2: one build keeps at most %3 MiB of scripts, "
                                       "and this script would go past that. The %4 scripts found before it were "
                                       "added.")
                            .arg(objectClass)
                            .arg(event)
                            .arg(kMostKeptScriptBytes / (1024 * 1024))
                            .arg(keptScripts_));
        return false;
    }
    // The limit counts the formatted bytes actually stored, not the reply text.
    keptBytes_ += formatted.size();
    ++keptScripts_;
    cob_.AddObjectScript(std::move(formatted));
    return true;
}

bool AutoScriptBuilder::FinishExtract(bool found, const QString& objectClass)
{
    // A stopped scan has said why, or was cancelled by the user.
    if (!found && !stopped_) {
        ShowExclamation(QStringLiteral("No event scripts for Class ") + objectClass +
                        QStringLiteral(" found in the World."));
    }
    if (found)
        cob_.SetbChanged(true);
    return found;
}

bool AutoScriptBuilder::ExtractFromCreatures1(const QString& objectClass)
{
    BeginBuild();
    bool found = false;
    // Events 0 to 72 make 73 requests at most, each preceded by a cancel check.
    for (int event = 0; event <= kCreatures1LastEvent && !Stopping(); ++event) {
        ShowScanStatus(event);
        const QString body = Ask(1, QStringLiteral("scrp %1 %2").arg(objectClass).arg(event));
        if (!body.isEmpty() && AddFoundObjectScript(objectClass, event, body))
            found = true;
    }
    return FinishExtract(found, objectClass);
}

bool AutoScriptBuilder::ExtractFromCreatures2(const QString& objectClass)
{
    BeginBuild();
    EnsureSelectedAgent();
    SetStatus(QStringLiteral("Getting event list for class ") + objectClass + QStringLiteral("..."));
    // The reply is reduced to distinct class numbers of 0 to 255, so an odd reply just shortens
    // the list.
    const std::vector<int> events = QueryCreatures2(QStringLiteral("gids spcs ") + objectClass);
    bool found = false;
    const int count = static_cast<int>(events.size());
    for (int i = 0; i < count && !Stopping(); ++i) {
        const int event = events[static_cast<std::size_t>(i)];
        SetStatus(QStringLiteral("Getting script for event %1 %2 (%3 of %4)...")
                      .arg(objectClass)
                      .arg(event)
                      .arg(i + 1)
                      .arg(count));
        const QString body = Ask(2, QStringLiteral("scrp %1 %2").arg(objectClass).arg(event));
        if (!body.isEmpty() && AddFoundObjectScript(objectClass, event, body))
            found = true;
    }
    return FinishExtract(found, objectClass);
}

// Not cancellable and does not call BeginBuild: it only reads source. For example, scripts "scrp 2
// 5 10 1,..." and "scrp 2 5 10 2,..." give "enum 2 5 10,kill targ,next,scrx 2 5 10 1,scrx 2 5 10
// 2,".
bool AutoScriptBuilder::RemoverFromObjectScripts(const document::COB& source)
{
    EnsureSelectedAgent();
    // A missing count is read as zero, which ends in the "No valid object scripts" message.
    const int count = source.nNumberOfObjectScripts().value_or(0);
    std::vector<std::string> classes;
    std::string events;
    for (int i = 0; i < count; ++i) {
        SetStatus(QStringLiteral("Scanning object script %1 (").arg(i) + FormatPercentage(i, count) +
                  QStringLiteral(")..."));
        // Scripts are read in one-line form; any that does not start with "scrp" and four numbers
        // is skipped.
        const auto head = ReadObjectScriptHead(document::UnformatScript(source.aObjectScripts(i).value_or("")));
        if (!head)
            continue;
        events += "scrx " + head->Head + ",";
        // Classes are kept once each in first-seen order; event commands are not deduplicated.
        if (std::find(classes.begin(), classes.end(), head->Class) == classes.end())
            classes.push_back(head->Class);
    }
    if (classes.empty()) {
        ShowExclamation(QStringLiteral("No valid object scripts found."));
        return false;
    }
    std::string output;
    for (const auto& objectClass : classes)
        output += ClassRemoverHead(objectClass);
    StoreRemover(output + events);
    return true;
}

bool AutoScriptBuilder::FinishGameRemover(bool found, const QString& objectClass, const std::string& events)
{
    // A cancelled scan stores no remover: one for part of the events would leave the others behind.
    if (stopped_)
        return false;
    if (!found) {
        ShowExclamation(QStringLiteral("No COBs of Class ") + objectClass + QStringLiteral(" found in the World."));
        return false;
    }
    StoreRemover(ClassRemoverHead(platform::ToCp1252(objectClass)) + events);
    return true;
}

bool AutoScriptBuilder::RemoverFromCreatures1(const QString& objectClass)
{
    BeginBuild();
    EnsureSelectedAgent();
    bool found = false;
    std::string events;
    for (int event = 0; event <= kCreatures1LastEvent && !Stopping(); ++event) {
        ShowScanStatus(event);
        // Only whether a script exists matters here; its text is discarded.
        if (!Ask(1, QStringLiteral("scrp %1 %2").arg(objectClass).arg(event)).isEmpty()) {
            events += EventRemover(objectClass, event);
            found = true;
        }
    }
    return FinishGameRemover(found, objectClass, events);
}

bool AutoScriptBuilder::RemoverFromCreatures2(const QString& objectClass)
{
    BeginBuild();
    EnsureSelectedAgent();
    SetStatus(QStringLiteral("Getting event list for class ") + objectClass + QStringLiteral("..."));
    std::string events;
    // One request for the whole list, so there is no cancel check inside this loop.
    for (int event : QueryCreatures2(QStringLiteral("gids spcs ") + objectClass))
        events += EventRemover(objectClass, event);
    return FinishGameRemover(!events.empty(), objectClass, events);
}

void AutoScriptBuilder::StoreRemover(const std::string& output)
{
    SetStatus(QStringLiteral("Creating script..."));
    // A Creatures 1 document gets a new install script; any other is spliced into its existing
    // remover.
    if (cob_.COBType() == 1)
        cob_.AddInstallScript(document::FormatScript("inst," + output + "endm"));
    else
        cob_.SetsRemoverScript(document::FormatScript(SpliceRemover(cob_.sRemoverScript().value_or(""), output)));
    cob_.SetbChanged(true);
}

} // namespace scripting
