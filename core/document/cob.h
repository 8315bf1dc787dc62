#pragma once

#include "cob_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace document {

// The main editor's document: one object file of either game.
//
// Agent-level members address the Creatures 1 fields or the selected agent
// by COBType, so a window shows either game through the same members. A Get
// that has nothing to address (no agent selected, a COBType other than 1 or
// 2) gives std::nullopt and its Set stores nothing. A Set gives false when it
// stores nothing: the value does not fit the field's width, or there is no
// field to address; the field then keeps its value.
//
// Indexes are 0-based. An index or a selection that does not exist is taken
// as "nothing there": Gets give nothing, Sets and deletions do nothing.
//
// Text is kept as the file's own 8-bit bytes; scripts in their multi-line form.
class COB {
public:
    // Game of the document: 1 Creatures 1, 2 Creatures 2, 0 before anything set it.
    // Setting the other game converts the document.
    std::int32_t COBType() const { return record_.COBType; }
    void SetCOBType(std::int32_t vNewValue);

    std::int32_t SelectedAgent() const { return record_.SelectedAgent; }
    void SetSelectedAgent(std::int32_t vNewValue) { record_.SelectedAgent = vNewValue; }
    std::int32_t NumberOfAgents() const { return static_cast<std::int32_t>(record_.Agents.size()); }
    std::string AgentName(std::int32_t Index) const;

    // The author block, written only while AuthorBlock is set.
    bool AuthorBlock() const { return record_.Author.AuthorBlock; }
    void SetAuthorBlock(bool vNewValue) { record_.Author.AuthorBlock = vNewValue; }
    const std::string& AuthorName() const { return record_.Author.AuthorName; }
    void SetAuthorName(std::string vNewValue) { record_.Author.AuthorName = std::move(vNewValue); }
    const std::string& AuthorEmail() const { return record_.Author.AuthorEmail; }
    void SetAuthorEmail(std::string vNewValue) { record_.Author.AuthorEmail = std::move(vNewValue); }
    const std::string& AuthorURL() const { return record_.Author.AuthorURL; }
    void SetAuthorURL(std::string vNewValue) { record_.Author.AuthorURL = std::move(vNewValue); }
    const std::string& AuthorComments() const { return record_.Author.AuthorComments; }
    void SetAuthorComments(std::string vNewValue) { record_.Author.AuthorComments = std::move(vNewValue); }
    std::int16_t AuthorDay() const { return record_.Author.AuthorDay; }
    bool SetAuthorDay(std::int64_t vNewValue);
    std::int16_t AuthorMonth() const { return record_.Author.AuthorMonth; }
    bool SetAuthorMonth(std::int64_t vNewValue);
    std::int16_t AuthorYear() const { return record_.Author.AuthorYear; }
    bool SetAuthorYear(std::int64_t vNewValue);
    std::uint8_t AuthorVersion() const { return record_.Author.AuthorVersion; }
    bool SetAuthorVersion(std::int64_t vNewValue);
    std::uint8_t AuthorRevision() const { return record_.Author.AuthorRevision; }
    bool SetAuthorRevision(std::int64_t vNewValue);

    // Required files of the selected agent.
    std::int16_t NumberOfRequiredFiles() const;
    std::string RequiredFiles(std::int32_t Index) const; // "" outside the list
    void AddRequiredFile(const std::string& FileName);
    void DeleteRequiredFile(std::int32_t Index);

    // Files carried in the document (written only into Creatures 2 files).
    std::int32_t NumberOfEmbeddedFiles() const { return static_cast<std::int32_t>(record_.EmbeddedFiles.size()); }
    std::int32_t EmbeddedFileByName(const std::string& Name) const; // -1 when none, case ignored
    std::int16_t EmbeddedFileType(std::int32_t Index) const;
    std::int32_t EmbeddedFileLength(std::int32_t Index) const;
    std::string EmbeddedFileName(std::int32_t Index) const;
    void GetEmbeddedFileDataArray(std::int32_t Index, std::vector<std::uint8_t>& aData) const;
    std::int32_t AddEmbeddedFile(const std::string& sName, std::vector<std::uint8_t> aData);
    void DeleteEmbeddedFile(std::int32_t Index);

    // Creatures 1 fields, whatever COBType is (a Creatures 2 file does not
    // store them; its agents keep an expiry date of their own).
    std::int16_t nCOBVersion() const { return record_.C1.nCOBVersion; }
    bool SetnCOBVersion(std::int64_t vNewValue);
    std::int32_t nQuantityUsed() const { return record_.C1.nQuantityUsed; }
    bool SetnQuantityUsed(std::int64_t vNewValue);
    std::int32_t nExpirationDay() const { return record_.C1.nExpirationDay; }
    bool SetnExpirationDay(std::int64_t vNewValue);
    std::int32_t nExpirationMonth() const { return record_.C1.nExpirationMonth; }
    bool SetnExpirationMonth(std::int64_t vNewValue);
    std::int32_t nExpirationYear() const { return record_.C1.nExpirationYear; }
    bool SetnExpirationYear(std::int64_t vNewValue);
    std::int16_t nPicUnknown() const { return record_.C1.nPicUnknown; }
    bool SetnPicUnknown(std::int64_t vNewValue);
    void AddInstallScript(std::string sScript) { record_.C1.InstallScripts.push_back(std::move(sScript)); }
    void DeleteInstallScript(std::int32_t nIndex);

    // Creatures 1: the object's fields; Creatures 2: the selected agent's.
    std::optional<std::int16_t> nQuantityAvailable() const; // 2: InjectionAmount
    bool SetnQuantityAvailable(std::int64_t vNewValue);
    std::optional<std::string> sCOBName() const;
    bool SetsCOBName(std::string vNewValue);
    std::optional<std::int16_t> nNumberOfObjectScripts() const;
    std::optional<std::int16_t> nNumberOfInstallScripts() const; // 2: always 1
    std::optional<std::string> aObjectScripts(std::int32_t index) const;
    bool SetaObjectScripts(std::int32_t index, std::string vNewValue);
    // Creatures 2 and index 0: the agent's install script; else Creatures 1 install script index.
    std::optional<std::string> aInstallScripts(std::int32_t index) const;
    bool SetaInstallScripts(std::int32_t index, std::string vNewValue);
    void AddObjectScript(std::string sScript);
    void DeleteObjectScript(std::int32_t nIndex);
    // The document's own picture (nullptr when there is none to address);
    // changing it changes the document.
    media::Bitmap* Picture();
    const media::Bitmap* Picture() const;
    std::optional<std::int16_t> nPicWidth() const;
    std::optional<std::int16_t> nPicHeight() const;

    // The selected agent's fields.
    std::optional<std::uint8_t> nAgentExpirationDay() const;
    bool SetnAgentExpirationDay(std::int64_t vNewValue);
    std::optional<std::uint8_t> nAgentExpirationMonth() const;
    bool SetnAgentExpirationMonth(std::int64_t vNewValue);
    std::optional<std::int16_t> nAgentExpirationYear() const;
    bool SetnAgentExpirationYear(std::int64_t vNewValue);
    std::optional<std::int32_t> nInjectionDelay() const;
    bool SetnInjectionDelay(std::int64_t vNewValue);
    std::optional<std::string> sCOBDescription() const;
    bool SetsCOBDescription(std::string vNewValue);
    std::optional<std::string> sInjectionScript() const;
    bool SetsInjectionScript(std::string vNewValue);
    std::optional<std::string> sRemoverScript() const;
    bool SetsRemoverScript(std::string vNewValue);

    // Unsaved changes; set by editing callers, cleared by a successful read.
    bool bChanged() const { return bChanged_; }
    void SetbChanged(bool vNewValue) { bChanged_ = vNewValue; }

    // Clears the Creatures 1 data, the agents, the author block and the
    // embedded files; COBType and bChanged stay.
    void Initialise();
    std::int32_t AddAgent(); // the new agent's index; the selection stays
    void DeleteAgent(std::int32_t Index);

    // Files. Readers replace the document only when the whole file was read;
    // on failure they show their message (none for a file of neither game)
    // and leave the document as it was. Writers replace the file only when
    // the whole of it was written, show their message on failure and say
    // whether they succeeded.
    bool Save(const std::string& sFilename) const;
    bool LoadCOBFile(const std::string& sFilename);
    // LoadCOBFile without a message: a failure's message, titled "Loading
    // File...", goes into sFailure instead ("" for a file of neither game).
    bool ReadCOBFile(const std::string& sFilename, std::string& sFailure);
    bool SaveCOBFile(const std::string& sFilename, bool bPreserveFormatting) const;
    bool LoadC2COBFile(const std::string& sFilename, bool bWithFormatting);
    bool SaveC2COBFile(const std::string& sFilename, bool bPreserveFormatting) const;
    // The scripts as ".cos" text (the selected agent's in a Creatures 2
    // document). Shows the save-failure message when the file cannot be written.
    bool ExportCOS(const std::string& sFilename) const;
    // Adds the scripts of a ".cos" file; false, without a message, when it
    // cannot be read.
    bool ImportCOS(const std::string& sFilename);

    // The picture from the first image of a ".spr" or ".s16" file or from a
    // ".bmp" file, in the picture's own type. True also for a file of any
    // other kind, which changes nothing; false when the file could not be
    // read (its reader says why) or there is no picture to address.
    bool ImportPicture(const std::string& sFilename);
    // The picture as a one-image ".spr" or ".s16" file or as a ".bmp" file;
    // the document's picture is never changed. False when nothing was written.
    bool ExportPicture(const std::string& sFilename) const;

    // The whole of the document as plain data, for the file formats and for
    // comparing documents.
    const COBRecord& Record() const { return record_; }

private:
    void ResetC1Data();
    void ResetC2Data();
    static void InitialiseAgent(Agent& agent);
    void ConvertToC2();
    void ConvertToC1();
    // A new Creatures 1 picture; the value after its size in the file is its
    // width, as in the games' own files.
    void SetCreatures1Picture(media::Bitmap picture);

    Agent* Selected();
    const Agent* Selected() const;
    template <typename Field>
    std::optional<Field> SelectedAgentField(Field Agent::*field) const;
    bool SetSelectedAgentText(std::string Agent::*field, std::string value);
    template <typename Field>
    bool SetSelectedAgentNumber(Field Agent::*field, std::int64_t value);
    bool ReplaceBy(COBRecord fresh);

    COBRecord record_;
    bool bChanged_ = false;
};

} // namespace document
