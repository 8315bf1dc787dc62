/*
 * Carries out the editing members of COB against its single record_, which holds the Creatures 1
 * block, the agents with a selection index, the author block and the embedded files. Members that
 * depend on the game look at COBType: 1 routes to the Creatures 1 block and 2 to the selected
 * agent, and any other type finds nothing. Each indexed read or removal goes through HasIndex, so
 * a negative or too-large index, or a selection of -1, reads as empty and changes nothing. Numeric
 * setters take a 64-bit value and store it only if StoreIfFits finds it inside the field's own
 * range.
 */
#include "cob.h"

#include "platform/cp1252.h"

#include <algorithm>
#include <limits>

namespace document {

namespace {

// The value is compared as int64_t against the field type's limits, so the test holds for signed
// and unsigned fields alike. For a uint8_t field, 255 is stored, while 256 or -1 gives false and
// leaves the field as it was.
template <typename Field>
bool StoreIfFits(Field& field, std::int64_t value)
{
    if (value < std::numeric_limits<Field>::min() || value > std::numeric_limits<Field>::max())
        return false;
    field = static_cast<Field>(value);
    return true;
}

// The negative test comes first, and the size is cast to signed, so -1 is never compared as a huge
// unsigned number. For a list of 3, indexes 0 to 2 give true and 3 gives false.
template <typename List>
bool HasIndex(const List& list, std::int64_t index)
{
    return index >= 0 && index < static_cast<std::int64_t>(list.size());
}

// An index outside the list is ignored without any report. Erasing shifts every later element down
// by one index.
template <typename List>
void RemoveAt(List& list, std::int64_t index)
{
    if (HasIndex(list, index))
        list.erase(list.begin() + index);
}

} // namespace

// ----- selection

Agent* COB::Selected()
{
    // SetSelectedAgent stores any value unchecked, and deletions do not adjust the selection, so
    // the bounds are tested again on each call. The selection -1 left by ResetC2Data gives
    // nullptr.
    return HasIndex(record_.Agents, record_.SelectedAgent) ? &record_.Agents[record_.SelectedAgent] : nullptr;
}

const Agent* COB::Selected() const
{
    return HasIndex(record_.Agents, record_.SelectedAgent) ? &record_.Agents[record_.SelectedAgent] : nullptr;
}

// An empty name stands for both a missing index and an agent whose name is empty.
std::string COB::AgentName(std::int32_t Index) const
{
    return HasIndex(record_.Agents, Index) ? record_.Agents[Index].Name : std::string();
}

// ----- author block

bool COB::SetAuthorDay(std::int64_t vNewValue)
{
    // AuthorDay is int16_t, so for example 40000 gives false and the old day stays.
    return StoreIfFits(record_.Author.AuthorDay, vNewValue);
}

bool COB::SetAuthorMonth(std::int64_t vNewValue)
{
    return StoreIfFits(record_.Author.AuthorMonth, vNewValue);
}

bool COB::SetAuthorYear(std::int64_t vNewValue)
{
    return StoreIfFits(record_.Author.AuthorYear, vNewValue);
}

bool COB::SetAuthorVersion(std::int64_t vNewValue)
{
    return StoreIfFits(record_.Author.AuthorVersion, vNewValue);
}

bool COB::SetAuthorRevision(std::int64_t vNewValue)
{
    return StoreIfFits(record_.Author.AuthorRevision, vNewValue);
}

// ----- required files

std::int16_t COB::NumberOfRequiredFiles() const
{
    const Agent* agent = Selected();
    // Gives 0 when no agent is selected, the same as an agent with no required files.
    return agent ? static_cast<std::int16_t>(agent->RequiredFileList.size()) : 0;
}

std::string COB::RequiredFiles(std::int32_t Index) const
{
    const Agent* agent = Selected();
    if (agent == nullptr || !HasIndex(agent->RequiredFileList, Index))
        return {};
    return agent->RequiredFileList[Index].FileName;
}

void COB::AddRequiredFile(const std::string& FileName)
{
    // The kind is derived from the name by FileKindForName. A name already in the list is appended
    // again, and without a selected agent nothing is added.
    if (Agent* agent = Selected())
        agent->RequiredFileList.push_back({FileKindForName(FileName), FileName});
}

void COB::DeleteRequiredFile(std::int32_t Index)
{
    if (Agent* agent = Selected())
        RemoveAt(agent->RequiredFileList, Index);
}

// ----- embedded files

std::int32_t COB::EmbeddedFileByName(const std::string& Name) const
{
    // Both sides are lowered with the CP1252 rules, so names match whatever their case. The first
    // match wins, so among duplicate names the lowest index is returned.
    const std::string wanted = platform::Cp1252LowerCase(Name);
    for (std::size_t i = 0; i < record_.EmbeddedFiles.size(); ++i) {
        if (platform::Cp1252LowerCase(record_.EmbeddedFiles[i].Name) == wanted)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int16_t COB::EmbeddedFileType(std::int32_t Index) const
{
    return HasIndex(record_.EmbeddedFiles, Index) ? record_.EmbeddedFiles[Index].Kind : 0;
}

std::int32_t COB::EmbeddedFileLength(std::int32_t Index) const
{
    return HasIndex(record_.EmbeddedFiles, Index) ? record_.EmbeddedFiles[Index].Length() : 0;
}

std::string COB::EmbeddedFileName(std::int32_t Index) const
{
    return HasIndex(record_.EmbeddedFiles, Index) ? record_.EmbeddedFiles[Index].Name : std::string();
}

void COB::GetEmbeddedFileDataArray(std::int32_t Index, std::vector<std::uint8_t>& aData) const
{
    // The caller's vector is replaced by a copy. It is cleared for a missing index, so it never
    // keeps data from an earlier call.
    if (HasIndex(record_.EmbeddedFiles, Index))
        aData = record_.EmbeddedFiles[Index].Data;
    else
        aData.clear();
}

std::int32_t COB::AddEmbeddedFile(const std::string& sName, std::vector<std::uint8_t> aData)
{
    // The kind comes from the name. Names are not checked for duplicates, and EmbeddedFileByName
    // would still find the earlier file. The new index is the old size, for example 2 when two
    // files were held.
    record_.EmbeddedFiles.push_back({FileKindForName(sName), 0, sName, std::move(aData)});
    return static_cast<std::int32_t>(record_.EmbeddedFiles.size() - 1);
}

void COB::DeleteEmbeddedFile(std::int32_t Index)
{
    RemoveAt(record_.EmbeddedFiles, Index);
}

// ----- Creatures 1 fields

bool COB::SetnCOBVersion(std::int64_t vNewValue)
{
    return StoreIfFits(record_.C1.nCOBVersion, vNewValue);
}

bool COB::SetnQuantityUsed(std::int64_t vNewValue)
{
    return StoreIfFits(record_.C1.nQuantityUsed, vNewValue);
}

bool COB::SetnExpirationDay(std::int64_t vNewValue)
{
    return StoreIfFits(record_.C1.nExpirationDay, vNewValue);
}

bool COB::SetnExpirationMonth(std::int64_t vNewValue)
{
    return StoreIfFits(record_.C1.nExpirationMonth, vNewValue);
}

bool COB::SetnExpirationYear(std::int64_t vNewValue)
{
    return StoreIfFits(record_.C1.nExpirationYear, vNewValue);
}

bool COB::SetnPicUnknown(std::int64_t vNewValue)
{
    return StoreIfFits(record_.C1.nPicUnknown, vNewValue);
}

// The width is read back from the stored member after the move, because the parameter is left
// moved-from.
void COB::SetCreatures1Picture(media::Bitmap picture)
{
    record_.C1.Picture = std::move(picture);
    record_.C1.nPicUnknown = record_.C1.Picture.Width();
}

void COB::DeleteInstallScript(std::int32_t nIndex)
{
    RemoveAt(record_.C1.InstallScripts, nIndex);
}

// ----- members that follow COBType

std::optional<std::int16_t> COB::nQuantityAvailable() const
{
    // COBType 1 reads the Creatures 1 quantity and 2 reads the selected agent's InjectionAmount.
    // Type 0, or type 2 without a selection, gives nullopt.
    if (COBType() == 1)
        return record_.C1.nQuantityAvailable;
    return COBType() == 2 ? SelectedAgentField(&Agent::InjectionAmount) : std::nullopt;
}

bool COB::SetnQuantityAvailable(std::int64_t vNewValue)
{
    if (COBType() == 1)
        return StoreIfFits(record_.C1.nQuantityAvailable, vNewValue);
    Agent* agent = COBType() == 2 ? Selected() : nullptr;
    return agent && StoreIfFits(agent->InjectionAmount, vNewValue);
}

std::optional<std::string> COB::sCOBName() const
{
    if (COBType() == 1)
        return record_.C1.sCOBName;
    return COBType() == 2 ? SelectedAgentField(&Agent::Name) : std::nullopt;
}

bool COB::SetsCOBName(std::string vNewValue)
{
    if (COBType() == 1) {
        record_.C1.sCOBName = std::move(vNewValue);
        return true;
    }
    // The && short-circuits, so a COBType other than 1 or 2 gives false without touching any
    // agent.
    return COBType() == 2 && SetSelectedAgentText(&Agent::Name, std::move(vNewValue));
}

std::optional<std::int16_t> COB::nNumberOfObjectScripts() const
{
    if (COBType() == 1)
        return static_cast<std::int16_t>(record_.C1.ObjectScripts.size());
    const Agent* agent = COBType() == 2 ? Selected() : nullptr;
    return agent ? std::optional<std::int16_t>(static_cast<std::int16_t>(agent->EventScripts.size()))
                 : std::nullopt;
}

std::optional<std::int16_t> COB::nNumberOfInstallScripts() const
{
    if (COBType() == 1)
        return static_cast<std::int16_t>(record_.C1.InstallScripts.size());
    // A Creatures 2 agent has exactly one install script, which aInstallScripts serves at index 0.
    if (COBType() == 2)
        return 1;
    return std::nullopt;
}

std::optional<std::string> COB::aObjectScripts(std::int32_t index) const
{
    const std::vector<std::string>* scripts = nullptr;
    // The list is chosen by game first, so the single bounds test below covers both routes.
    if (COBType() == 1)
        scripts = &record_.C1.ObjectScripts;
    else if (const Agent* agent = COBType() == 2 ? Selected() : nullptr)
        scripts = &agent->EventScripts;
    if (scripts == nullptr || !HasIndex(*scripts, index))
        return std::nullopt;
    return (*scripts)[index];
}

bool COB::SetaObjectScripts(std::int32_t index, std::string vNewValue)
{
    std::vector<std::string>* scripts = nullptr;
    if (COBType() == 1)
        scripts = &record_.C1.ObjectScripts;
    else if (Agent* agent = COBType() == 2 ? Selected() : nullptr)
        scripts = &agent->EventScripts;
    if (scripts == nullptr || !HasIndex(*scripts, index))
        return false;
    (*scripts)[index] = std::move(vNewValue);
    return true;
}

std::optional<std::string> COB::aInstallScripts(std::int32_t index) const
{
    // Only index 0 of a Creatures 2 document maps to the agent. Any other index, even in a
    // Creatures 2 document, reads the Creatures 1 list; for example, COBType 2 with index 1 gives
    // C1.InstallScripts[1] when it exists.
    if (COBType() == 2 && index == 0)
        return sInjectionScript();
    if (!HasIndex(record_.C1.InstallScripts, index))
        return std::nullopt;
    return record_.C1.InstallScripts[index];
}

bool COB::SetaInstallScripts(std::int32_t index, std::string vNewValue)
{
    if (COBType() == 2 && index == 0)
        return SetsInjectionScript(std::move(vNewValue));
    if (!HasIndex(record_.C1.InstallScripts, index))
        return false;
    record_.C1.InstallScripts[index] = std::move(vNewValue);
    return true;
}

void COB::AddObjectScript(std::string sScript)
{
    // Appends to whichever list the game selects. With COBType 0, or type 2 without a selected
    // agent, the script is dropped.
    if (COBType() == 1)
        record_.C1.ObjectScripts.push_back(std::move(sScript));
    else if (Agent* agent = COBType() == 2 ? Selected() : nullptr)
        agent->EventScripts.push_back(std::move(sScript));
}

void COB::DeleteObjectScript(std::int32_t nIndex)
{
    if (COBType() == 1)
        RemoveAt(record_.C1.ObjectScripts, nIndex);
    else if (Agent* agent = COBType() == 2 ? Selected() : nullptr)
        RemoveAt(agent->EventScripts, nIndex);
}

media::Bitmap* COB::Picture()
{
    if (COBType() == 1)
        return &record_.C1.Picture;
    Agent* agent = COBType() == 2 ? Selected() : nullptr;
    return agent ? &agent->Picture : nullptr;
}

const media::Bitmap* COB::Picture() const
{
    // The non-const overload only takes an address and changes nothing, so one routing serves both
    // overloads.
    return const_cast<COB*>(this)->Picture();
}

std::optional<std::int16_t> COB::nPicWidth() const
{
    const media::Bitmap* picture = Picture();
    return picture ? std::optional<std::int16_t>(picture->Width()) : std::nullopt;
}

std::optional<std::int16_t> COB::nPicHeight() const
{
    const media::Bitmap* picture = Picture();
    return picture ? std::optional<std::int16_t>(picture->Height()) : std::nullopt;
}

// ----- the selected agent's fields

template <typename Field>
std::optional<Field> COB::SelectedAgentField(Field Agent::*field) const
{
    // The member is copied out through the pointer-to-member. Only the selection is checked, not
    // COBType.
    const Agent* agent = Selected();
    return agent ? std::optional<Field>(agent->*field) : std::nullopt;
}

bool COB::SetSelectedAgentText(std::string Agent::*field, std::string value)
{
    Agent* agent = Selected();
    if (agent == nullptr)
        return false;
    agent->*field = std::move(value);
    return true;
}

template <typename Field>
bool COB::SetSelectedAgentNumber(Field Agent::*field, std::int64_t value)
{
    Agent* agent = Selected();
    // The && gives false at once when no agent is selected. Otherwise the range test uses the
    // member's own type, so ExpiryDay (uint8_t) rejects 300.
    return agent && StoreIfFits(agent->*field, value);
}

std::optional<std::uint8_t> COB::nAgentExpirationDay() const
{
    return SelectedAgentField(&Agent::ExpiryDay);
}

bool COB::SetnAgentExpirationDay(std::int64_t vNewValue)
{
    return SetSelectedAgentNumber(&Agent::ExpiryDay, vNewValue);
}

std::optional<std::uint8_t> COB::nAgentExpirationMonth() const
{
    return SelectedAgentField(&Agent::ExpiryMonth);
}

bool COB::SetnAgentExpirationMonth(std::int64_t vNewValue)
{
    return SetSelectedAgentNumber(&Agent::ExpiryMonth, vNewValue);
}

std::optional<std::int16_t> COB::nAgentExpirationYear() const
{
    return SelectedAgentField(&Agent::ExpiryYear);
}

bool COB::SetnAgentExpirationYear(std::int64_t vNewValue)
{
    return SetSelectedAgentNumber(&Agent::ExpiryYear, vNewValue);
}

std::optional<std::int32_t> COB::nInjectionDelay() const
{
    return SelectedAgentField(&Agent::InjectionDelay);
}

bool COB::SetnInjectionDelay(std::int64_t vNewValue)
{
    return SetSelectedAgentNumber(&Agent::InjectionDelay, vNewValue);
}

std::optional<std::string> COB::sCOBDescription() const
{
    return SelectedAgentField(&Agent::Description);
}

bool COB::SetsCOBDescription(std::string vNewValue)
{
    return SetSelectedAgentText(&Agent::Description, std::move(vNewValue));
}

std::optional<std::string> COB::sInjectionScript() const
{
    return SelectedAgentField(&Agent::InstallScript);
}

bool COB::SetsInjectionScript(std::string vNewValue)
{
    return SetSelectedAgentText(&Agent::InstallScript, std::move(vNewValue));
}

std::optional<std::string> COB::sRemoverScript() const
{
    return SelectedAgentField(&Agent::RemoverScript);
}

bool COB::SetsRemoverScript(std::string vNewValue)
{
    return SetSelectedAgentText(&Agent::RemoverScript, std::move(vNewValue));
}

// ----- resets and lists

void COB::ResetC1Data()
{
    // A value-initialised C1Data replaces every Creatures 1 field, including the picture and both
    // script lists.
    record_.C1 = C1Data{};
}

void COB::ResetC2Data()
{
    record_.Agents.clear();
    // The selection -1 makes Selected give nullptr until a caller selects an agent again.
    record_.SelectedAgent = -1;
    record_.Author = AuthorData{};
}

void COB::InitialiseAgent(Agent& agent)
{
    agent = Agent{};
}

void COB::Initialise()
{
    ResetC1Data();
    ResetC2Data();
    // Neither reset touches the embedded files, so they are cleared here. COBType and bChanged_
    // are left alone.
    record_.EmbeddedFiles.clear();
}

std::int32_t COB::AddAgent()
{
    // The selection is not moved, so a caller must call SetSelectedAgent before the agent-level
    // members address the new agent.
    record_.Agents.emplace_back();
    InitialiseAgent(record_.Agents.back());
    return static_cast<std::int32_t>(record_.Agents.size() - 1);
}

void COB::DeleteAgent(std::int32_t Index)
{
    // SelectedAgent is not adjusted. Deleting an agent below the selection makes the same index
    // address the next agent, and deleting the last selected agent leaves a selection that
    // Selected treats as none.
    RemoveAt(record_.Agents, Index);
}

bool COB::ReplaceBy(COBRecord fresh)
{
    // The whole record is taken over, including COBType and the selection, and the unsaved-changes
    // flag is cleared. This path has no failure, so it always gives true.
    record_ = std::move(fresh);
    bChanged_ = false;
    return true;
}

} // namespace document
