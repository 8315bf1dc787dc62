// The file members of COB: object files of both games, ".zep" and ".cos".
#include "cob.h"

#include "c1_object_file.h"
#include "c2_object_file.h"
#include "cos_text.h"
#include "object_file.h"
#include "object_file_names.h"
#include "platform/file_io.h"
#include "platform/message_box.h"

namespace document {

namespace {

constexpr const char* kLoadingTitle = "Loading File...";
constexpr const char* kSavingTitle = "Saving File...";

std::string OpenFailure(const std::string& path, const std::string& systemText)
{
    return "Error opening file '" + path + "':\r\n\r\n" + systemText;
}

std::string Damaged(const std::string& path, const std::string& reason)
{
    return "'" + path + "' is damaged and cannot be read: " + reason + ".";
}

std::string NotC2File(const std::string& path)
{
    return "'" + path + "' is not valid C2 COB file.";
}

// The reader's message is shown only where it has one.
bool ShowLoadFailure(const std::string& failure)
{
    if (!failure.empty())
        platform::ShowMessageBox(failure, kLoadingTitle);
    return false;
}

bool ReadForLoading(const std::string& path, std::string& bytes, std::string& failure)
{
    std::string systemText;
    if (platform::ReadWholeFile(path, bytes, &systemText))
        return true;
    failure = OpenFailure(path, systemText);
    return false;
}

// Every file the document core writes is one the user named, so it is written through links.
bool WriteForSaving(const std::string& path, const std::string& bytes)
{
    std::string systemText;
    if (platform::WriteFileAtomically(path, bytes, &systemText, platform::AtSymbolicLink::WriteThrough))
        return true;
    platform::ShowMessageBox(OpenFailure(path, systemText), kSavingTitle);
    return false;
}

// Reads a Creatures 2 file's bytes; the reader's message goes into failure.
bool ReadC2Bytes(const std::string& path, std::string_view bytes, bool keepFormatting, COBRecord& record,
                 std::string& failure)
{
    std::string reason;
    switch (ReadC2ObjectFile(bytes, keepFormatting, record, reason)) {
    case C2ReadResult::Read:
        return true;
    case C2ReadResult::NotC2File:
        failure = NotC2File(path);
        return false;
    case C2ReadResult::Damaged:
        failure = Damaged(path, reason);
        return false;
    }
    return false;
}

} // namespace

bool COB::Save(const std::string& sFilename) const
{
    // Which scripts keep their edited formatting depends on the file name. A type of 0 (not yet
    // set), or any value other than 1 or 2, returns false without writing anything or showing a
    // message.
    const bool preserveFormatting = KeepsScriptsAsEdited(sFilename);
    if (COBType() == 1)
        return SaveCOBFile(sFilename, preserveFormatting);
    if (COBType() == 2)
        return SaveC2COBFile(sFilename, preserveFormatting);
    return false;
}

bool COB::LoadCOBFile(const std::string& sFilename)
{
    std::string failure;
    // ReadCOBFile only fills in the failure text, so it can be called quietly; this wrapper is
    // what shows the text. ShowLoadFailure always returns false, so the whole expression is true
    // only when the read succeeds.
    return ReadCOBFile(sFilename, failure) || ShowLoadFailure(failure);
}

bool COB::ReadCOBFile(const std::string& sFilename, std::string& sFailure)
{
    // Cleared first so that a caller's earlier text cannot survive a success or a NeitherGame
    // result, which both leave it empty.
    sFailure.clear();
    const bool keepFormatting = KeepsScriptsAsEdited(sFilename);
    std::string bytes;
    if (!ReadForLoading(sFilename, bytes, sFailure))
        return false;
    // The file is read into a separate record, so the document changes only on a full read, and
    // then only through ReplaceBy, whose result is returned.
    COBRecord fresh;
    std::string reason;
    switch (ReadObjectFile(bytes, keepFormatting, fresh, reason)) {
    case ObjectFileReadResult::Read:
        return ReplaceBy(std::move(fresh));
    // No message is set here, so ShowLoadFailure stays silent for this result.
    case ObjectFileReadResult::NeitherGame:
        return false;
    case ObjectFileReadResult::NotC2File:
        sFailure = NotC2File(sFilename);
        return false;
    case ObjectFileReadResult::Damaged:
        sFailure = Damaged(sFilename, reason);
        return false;
    }
    return false;
}

bool COB::LoadC2COBFile(const std::string& sFilename, bool bWithFormatting)
{
    std::string bytes;
    COBRecord fresh;
    std::string failure;
    // Each step runs only after the one before it succeeds, and failure holds the message of the
    // step that failed. When ReplaceBy fails, failure is still empty, so nothing is shown.
    return (ReadForLoading(sFilename, bytes, failure) && ReadC2Bytes(sFilename, bytes, bWithFormatting, fresh, failure)
            && ReplaceBy(std::move(fresh)))
        || ShowLoadFailure(failure);
}

bool COB::SaveCOBFile(const std::string& sFilename, bool bPreserveFormatting) const
{
    std::string bytes;
    std::string reason;
    // The writer builds all the bytes in memory first. When it refuses the record, the file is
    // left untouched and its reason is shown.
    if (!WriteC1ObjectFile(record_, bPreserveFormatting, bytes, reason)) {
        platform::ShowMessageBox(reason, kSavingTitle);
        return false;
    }
    return WriteForSaving(sFilename, bytes);
}

bool COB::SaveC2COBFile(const std::string& sFilename, bool bPreserveFormatting) const
{
    std::string bytes;
    std::string reason;
    if (!WriteC2ObjectFile(record_, bPreserveFormatting, bytes, reason)) {
        platform::ShowMessageBox(reason, kSavingTitle);
        return false;
    }
    return WriteForSaving(sFilename, bytes);
}

bool COB::ExportCOS(const std::string& sFilename) const
{
    return WriteForSaving(sFilename, BuildCOSText(*this));
}

bool COB::ImportCOS(const std::string& sFilename)
{
    std::string text;
    // A file that cannot be read returns false without any message.
    if (!platform::ReadWholeFile(sFilename, text))
        return false;
    COSSections sections = ParseCOSText(text);
    // Creatures 1 imports are added after the existing scripts, each install part given its own
    // "inst". Creatures 2 imports go to the selected agent. With no agent selected, or with any
    // other type, nothing is added and the result is still true.
    if (COBType() == 1) {
        for (const std::string& part : sections.InstallScripts)
            AddInstallScript(Creatures1InstallScript(part));
        for (std::string& script : sections.EventScripts)
            AddObjectScript(std::move(script));
    } else if (COBType() == 2) {
        Agent* agent = Selected();
        if (agent == nullptr)
            return true;
        // An empty script takes the parts as they are. Otherwise their commands go before the
        // script's closing "endm", or at its end followed by one "endm".
        AddCOSScript(agent->InstallScript, sections.InstallScripts);
        AddCOSScript(agent->RemoverScript, sections.RemoverScripts);
        for (std::string& script : sections.EventScripts)
            agent->EventScripts.push_back(std::move(script));
    }
    return true;
}

} // namespace document
