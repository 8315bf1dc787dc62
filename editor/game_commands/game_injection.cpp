/*
 * Sends a COB document's scripts to a running Creatures game as macros and, for a Creatures 2
 * document, first installs the files the agent requires into the game's sounds and images folders.
 * Each public entry builds an InjectionRun, which holds a scripting::GameLinkBusy for as long as
 * it exists, names every send on the status callback and, when it ends, reports how many sends the
 * game took. Installing checks every name and folder before any write. Then, for each file, it
 * keeps a copy the game already has, writes the copy the agent carries, or stops. What it left
 * alone is shown in one box at the end. A failed install stops the injection before anything is
 * sent.
 */
#include "game_injection.h"

#include "core/document/cob.h"
#include "core/document/script_forms.h"
#include "platform/file_io.h"
#include "platform/message_box.h"
#include "platform/qt/text_codec.h"
#include "platform/wine_file_names.h"
#include "platform/wine_registry.h"
#include "scripting/game_link/game_link.h"
#include "scripting/game_link/game_link_busy.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>

namespace editor {

namespace {

const char* const kTitle = "Zephyd";

// The macro sent after every script of a whole injection, and alone by BringGameToTop; it goes
// straight to Send, not through UnformatScript.
const char kBringToTop[] = "sys: wtop";

// Only 1 and 2 get the game's name: GameName(2) gives "Creatures 2", GameName(3) gives "game 3".
QString GameName(int game)
{
    return (game == 1 || game == 2 ? QStringLiteral("Creatures %1") : QStringLiteral("game %1")).arg(game);
}

// The index is zero-based and shown one-based: Numbered("install script", 0, 3) gives "install
// script 1 of 3".
QString Numbered(const char* kind, int index, int count)
{
    return QStringLiteral("%1 %2 of %3").arg(QLatin1String(kind)).arg(index + 1).arg(count);
}

// One injection: its sends go out one after another while the program is busy,
// each named on the status line, and the last text says how many the game took.
class InjectionRun {
public:
    // sends is the planned count used only in the final line; scripts of comments alone count in
    // it but never in taken_.
    InjectionRun(int game, int sends, const InjectionStatus& status) : game_(game), sends_(sends), status_(status) {}
    // Runs when the run ends, also for a temporary, whose final line shows at the end of its full
    // expression; for example "Sent 2 of 3 to Creatures 2 (1 of comments alone left out)."
    ~InjectionRun()
    {
        const QString leftOut =
            commentsOnly_ > 0 ? QStringLiteral(" (%1 of comments alone left out)").arg(commentsOnly_) : QString();
        Show(QStringLiteral("Sent %1 of %2 to ").arg(taken_).arg(sends_) + GameName(game_) + leftOut
             + QStringLiteral("."));
    }
    InjectionRun(const InjectionRun&) = delete;
    InjectionRun& operator=(const InjectionRun&) = delete;

    // taken_ grows only when SendMacroToCreatures returns true; the macro's bytes are read as
    // CP1252 before sending.
    void Send(const QString& what, const std::string& macro)
    {
        Show(QStringLiteral("Sending ") + what + QStringLiteral(" to ") + GameName(game_) + QStringLiteral("..."));
        QString reply;
        if (scripting::SendMacroToCreatures(game_, platform::FromCp1252(macro), reply))
            ++taken_;
    }

    // A script of comments alone has no command for the game: it is not sent
    // as an empty macro. An empty script is.
    void SendScript(const QString& what, const std::optional<std::string>& script)
    {
        // An absent script is treated as empty text and so goes out as an empty macro.
        const std::string text = script.value_or(std::string());
        const std::string macro = document::UnformatScript(text);
        // Whitespace-only text such as "  \r\n" finds nothing and is sent as an empty macro; text
        // with other characters that UnformatScript reduces to nothing is counted and skipped.
        if (macro.empty() && text.find_first_not_of(" \t\r\n") != std::string::npos) {
            ++commentsOnly_;
            return;
        }
        Send(what, macro);
    }

private:
    // An empty status callback leaves every line unshown.
    void Show(const QString& text) const
    {
        if (status_)
            status_(text);
    }

    const scripting::GameLinkBusy busy_;
    int game_;
    int sends_;
    int taken_ = 0;
    int commentsOnly_ = 0;
    // Held by reference, so the caller's callback must outlive the run; every caller here passes
    // its own parameter and ends the run within the call.
    const InjectionStatus& status_;
};

// Document names are CP1252 bytes; this gives them as UTF-8 for message boxes and Wine name
// comparison.
std::string Shown(const std::string& name)
{
    return platform::ToUtf8(platform::FromCp1252(name));
}

// Compares only the last three characters, lowercased: "BEEP.WAV" with "wav" is true; a name
// shorter than three, such as "wa", is compared whole and fails.
bool EndsWithLower(const std::string& name, const char* ending)
{
    std::string lower = name.substr(name.size() >= 3 ? name.size() - 3 : 0);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower == ending;
}

// Where one required file belongs, and the copy the document carries of it (-1: none).
struct RequiredFilePlace {
    // The carried file's own name when the document carries it, else the required name.
    std::string name;
    QString folder;
    int embedded = -1;
};

// The folder a required file belongs in, by its embedded kind or else by its
// name; nullopt for a name of neither kind that the document does not carry.
std::optional<bool> IsSound(const document::COB& cob, const std::string& name, int embedded)
{
    // A carried file goes to sounds when its kind is kFileKindSound and to images for any other
    // kind; the name is not looked at.
    if (embedded >= 0)
        return cob.EmbeddedFileType(embedded) == document::kFileKindSound;
    if (EndsWithLower(name, "wav"))
        return true;
    if (EndsWithLower(name, "s16"))
        return false;
    return std::nullopt;
}

// Checks every name and folder before anything is written.
std::optional<std::vector<RequiredFilePlace>> PlaceRequiredFiles(const document::COB& cob,
                                                                 const scripting::GameInstallations& games)
{
    // The first bad name or folder shows its box and returns nullopt, so no file is written for
    // any place.
    std::vector<RequiredFilePlace> places;
    for (int index = 0; index < cob.NumberOfRequiredFiles(); ++index) {
        const std::string required = cob.RequiredFiles(index);
        // -1 when the document carries no file of this required name.
        const int embedded = cob.EmbeddedFileByName(required);
        const std::string name = embedded >= 0 ? cob.EmbeddedFileName(embedded) : required;
        const std::optional<bool> sound = IsSound(cob, name, embedded);
        if (!sound)
            continue; // no game folder holds files of this kind
        // Refused here, before any write, so a name the platform does not count as plain leaves
        // the game's folders untouched.
        if (!platform::IsPlainFileName(name)) {
            platform::ShowMessageBox("The required file '" + Shown(name) +
                                         "' is not a plain file name, so it cannot be installed.",
                                     kTitle, platform::MessageIcon::Exclamation);
            return std::nullopt;
        }
        // Only Creatures 2 folders are used; every caller here installs only for a Creatures 2
        // document.
        const QString& folder = *sound ? games.Creatures2SoundsDirectory : games.Creatures2ImagesDirectory;
        if (folder.isEmpty()) {
            platform::ShowMessageBox(std::string("The Creatures 2 ") + (*sound ? "sounds" : "images") +
                                         " folder is not known, so '" + Shown(name) + "' cannot be installed.",
                                     kTitle, platform::MessageIcon::Exclamation);
            return std::nullopt;
        }
        if (!platform::IsLocalFolder(platform::ToUtf8(folder))) {
            platform::ShowMessageBox(std::string("The Creatures 2 ") + (*sound ? "sounds" : "images") + " folder \"" +
                                         platform::ToUtf8(folder) + "\" could not be found, so '" + Shown(name) +
                                         "' cannot be installed.",
                                     kTitle, platform::MessageIcon::Exclamation);
            return std::nullopt;
        }
        places.push_back({name, folder, embedded});
    }
    return places;
}

// Copies the carried bytes each time; comparisons call this again for every file they check.
std::vector<std::uint8_t> CarriedBytes(const document::COB& cob, int embedded)
{
    std::vector<std::uint8_t> data;
    cob.GetEmbeddedFileDataArray(embedded, data);
    return data;
}

std::string GamePath(const RequiredFilePlace& place, const std::string& name)
{
    return platform::ToUtf8(scripting::GameFilePath(place.folder, platform::FromUtf8(name)));
}

// Writes through WriteFileAtomically; on failure the box gives the path and error, and
// InstallRequiredFiles stops, leaving files written for earlier places in place.
bool WriteCarriedCopy(const document::COB& cob, const RequiredFilePlace& place, const std::string& path)
{
    const std::vector<std::uint8_t> data = CarriedBytes(cob, place.embedded);
    std::string error;
    if (platform::WriteFileAtomically(path, {reinterpret_cast<const char*>(data.data()), data.size()}, &error))
        return true;
    platform::ShowMessageBox("Could not extract agent data to '" + path + "':\n\n" + error, "Extracting File...",
                             platform::MessageIcon::Exclamation);
    return false;
}

// Whether the game's file holds other bytes than the copy the agent carries;
// a file that cannot be read is not taken to differ.
bool DiffersFromCarriedCopy(const std::string& path, const std::vector<std::uint8_t>& carried)
{
    // A missing path or one that is not a regular file counts as not differing.
    const QFileInfo file(platform::FromUtf8(path));
    if (!file.isFile())
        return false;
    // A different size settles it without reading the file.
    if (static_cast<std::uint64_t>(file.size()) != carried.size())
        return true;
    std::string bytes;
    // The read is capped at the carried size; a file that cannot be read counts as not differing.
    if (!platform::ReadWholeFile(path, bytes, nullptr, carried.size()))
        return false;
    return bytes != std::string_view(reinterpret_cast<const char*>(carried.data()), carried.size());
}

std::string FolderAsShown(std::string folder)
{
    // Trailing slashes and backslashes go, but one character stays: "/games/sounds//" gives
    // "/games/sounds", while "/" stays "/".
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

// What the required-file step leaves as it was, for one box at its end; a
// file that several required names lead to is named once.
struct FilesLeftAlone {
    std::vector<std::string> kept;       // the game's own, other than the carried copy
    std::vector<std::string> notWritten; // carried, but the game takes it for another carried file
    // Indices of carried files already put into notWritten, so each is named once however many
    // places lead to it.
    std::set<int> namedCarried;

    void NoteKept(const std::string& line)
    {
        // Lines are kept unique by their text, since several required names can lead to one game
        // file.
        if (std::find(kept.begin(), kept.end(), line) == kept.end())
            kept.push_back(line);
    }
};

// The game under Wine takes two carried files whose names differ only in
// case for one file: once the first is in the game's folder, every other
// that holds other bytes is named, once, as not written.
void NoteCarriedFilesOfTheSameName(const document::COB& cob, const RequiredFilePlace& place,
                                   const std::string& gameEntry, FilesLeftAlone& left)
{
    // Compares against the file now in the game's folder under the entry Wine finds or the name
    // just written. Example: carried "Beep.wav" and "BEEP.WAV" with other bytes give "BEEP.WAV,
    // taken for Beep.wav in <folder>"; identical bytes give nothing.
    const std::string gameFile = GamePath(place, gameEntry);
    const std::string wanted = platform::NameAsWineCompares(Shown(place.name));
    for (int other = 0; other < cob.NumberOfEmbeddedFiles(); ++other) {
        const std::string name = cob.EmbeddedFileName(other);
        if (other == place.embedded || left.namedCarried.count(other) != 0
            || platform::NameAsWineCompares(Shown(name)) != wanted)
            continue;
        if (DiffersFromCarriedCopy(gameFile, CarriedBytes(cob, other))) {
            left.namedCarried.insert(other);
            left.notWritten.push_back(Shown(name) + ", taken for " + gameEntry + " in "
                                      + FolderAsShown(platform::ToUtf8(place.folder)));
        }
    }
}

void ReportFilesLeftAlone(const FilesLeftAlone& left)
{
    // One information box with up to two parts, split by a blank line; nothing is shown when both
    // lists are empty.
    std::string text;
    if (!left.kept.empty()) {
        text = "These files of the game differ from the ones this agent carries. The game's files were kept, "
               "and the game uses them:\n";
        for (const std::string& line : left.kept)
            text += "\n" + line;
    }
    if (!left.notWritten.empty()) {
        text += text.empty() ? "" : "\n\n";
        text += "These files that this agent carries were not written: each has the name of another file it "
                "carries but for case, and the game takes the two for one file:\n";
        for (const std::string& line : left.notWritten)
            text += "\n" + line;
    }
    if (!text.empty())
        platform::ShowMessageBox(text, kTitle, platform::MessageIcon::Information);
}

void SendBringToTop(InjectionRun& run)
{
    // The status label is the macro itself in double quotes.
    run.Send(QStringLiteral("\"%1\"").arg(QLatin1String(kBringToTop)), kBringToTop);
}

bool IsCreatures2(const document::COB& cob)
{
    return cob.COBType() == 2;
}

} // namespace

bool InstallRequiredFiles(const document::COB& cob, const scripting::GameInstallations& games)
{
    const auto places = PlaceRequiredFiles(cob, games);
    if (!places)
        return false;
    FilesLeftAlone left;
    for (const RequiredFilePlace& place : *places) {
        // The game runs under Wine, which finds a file whatever the case of its name.
        const std::string folder = platform::ToUtf8(place.folder);
        std::string gameEntry = Shown(place.name);
        // A file the game already has, under any case, is never overwritten; the found entry's
        // name is used from here on.
        if (const auto found = platform::EntryWineFinds(folder, gameEntry)) {
            gameEntry = *found;
            // Only a carried file can differ; a required file the agent does not carry is taken as
            // it is.
            if (place.embedded >= 0
                && DiffersFromCarriedCopy(GamePath(place, gameEntry), CarriedBytes(cob, place.embedded)))
                left.NoteKept(gameEntry + " in " + FolderAsShown(folder));
        } else if (place.embedded >= 0) {
            // Not in the folder but carried: written under its carried name, in UTF-8.
            if (!WriteCarriedCopy(cob, place, GamePath(place, gameEntry)))
                return false;
        } else {
            // Neither in the folder nor carried: the install stops, and files written for earlier
            // places stay.
            platform::ShowMessageBox("Could not find required file: " + Shown(place.name), kTitle,
                                     platform::MessageIcon::None);
            return false;
        }
        // Runs for every carried place, whether its game file was kept or just written.
        if (place.embedded >= 0)
            NoteCarriedFilesOfTheSameName(cob, place, gameEntry, left);
    }
    ReportFilesLeftAlone(left);
    return true;
}

void InjectScripts(const document::COB& cob, ScriptList list, std::vector<int> selectedRows, int lineCount,
                   const scripting::GameInstallations& games, const InjectionStatus& status)
{
    const int game = cob.COBType();
    if (IsCreatures2(cob) && !InstallRequiredFiles(cob, games))
        return;
    // The remover list sends only the remover script, as one send; an absent one goes out as an
    // empty macro, unlike SendRemover.
    if (list == ScriptList::Remover) {
        InjectionRun(game, 1, status).SendScript(QStringLiteral("the remover script"), cob.sRemoverScript());
        return;
    }
    const bool install = list == ScriptList::Install;
    // An absent count is taken as zero.
    const int scripts = (install ? cob.nNumberOfInstallScripts() : cob.nNumberOfObjectScripts()).value_or(0);
    // Nothing is sent when the list is empty or nothing is selected; required files are already
    // installed by then.
    if (scripts <= 0 || lineCount <= 0 || selectedRows.empty())
        return;
    // Rows are sorted and made unique: {3, 1, 3} gives {1, 3}, sent as "1 of 2" and "2 of 2" in
    // row order.
    std::sort(selectedRows.begin(), selectedRows.end());
    selectedRows.erase(std::unique(selectedRows.begin(), selectedRows.end()), selectedRows.end());
    const int count = static_cast<int>(selectedRows.size());
    const char* kind = install ? "install script" : IsCreatures2(cob) ? "event script" : "object script";
    InjectionRun run(game, count, status);
    for (int i = 0; i < count; ++i) {
        const int row = selectedRows[static_cast<std::size_t>(i)];
        run.SendScript(Numbered(kind, i, count), install ? cob.aInstallScripts(row) : cob.aObjectScripts(row));
    }
}

void InjectCOB(const document::COB& cob, const scripting::GameInstallations& games, const InjectionStatus& status)
{
    const int game = cob.COBType();
    if (IsCreatures2(cob) && !InstallRequiredFiles(cob, games))
        return;
    // Negative or absent counts become zero, so those loops send nothing.
    const int objectScripts = std::max<int>(cob.nNumberOfObjectScripts().value_or(0), 0);
    const int installScripts = std::max<int>(cob.nNumberOfInstallScripts().value_or(0), 0);
    // The extra send is the closing bring-to-top macro: 2 object and 1 install scripts plan 4
    // sends.
    InjectionRun run(game, objectScripts + installScripts + 1, status);
    const char* kind = IsCreatures2(cob) ? "event script" : "object script";
    // Object or event scripts go first, then install scripts, then the bring-to-top macro.
    for (int index = 0; index < objectScripts; ++index)
        run.SendScript(Numbered(kind, index, objectScripts), cob.aObjectScripts(index));
    for (int index = 0; index < installScripts; ++index)
        run.SendScript(Numbered("install script", index, installScripts), cob.aInstallScripts(index));
    SendBringToTop(run);
}

void SendRemover(const document::COB& cob, const InjectionStatus& status)
{
    // A document without a remover script sends nothing and shows no status; no required files are
    // installed here.
    if (const std::optional<std::string> remover = cob.sRemoverScript())
        InjectionRun(cob.COBType(), 1, status).SendScript(QStringLiteral("the remover script"), remover);
}

void BringGameToTop(int game, const InjectionStatus& status)
{
    // The game number is taken as given, not from a document, and no files are installed.
    InjectionRun run(game, 1, status);
    SendBringToTop(run);
}

} // namespace editor
