/*
 * Reads and writes the Creatures 2 object file: the "cob2" signature followed by chunks, each a
 * 4-byte tag and a 32-bit size. ReadC2ObjectFile walks the chunks with one ChunkReader, which
 * parses agent, embedded-file and author chunks field by field into a fresh COBRecord; one
 * ReadBudget, sized by the file, is charged along the way. Unknown tags are skipped by their size.
 * WriteC2ObjectFile reserves an estimated size, then a ChunkWriter emits agents, embedded files
 * and the author block, patching each chunk's size in once its content is written. On failure the
 * caller's record or bytes stay as they were.
 */
#include "c2_object_file.h"

#include "core/bytes/byte_reader.h"
#include "byte_writer.h"
#include "read_budget.h"
#include "read_errors.h"
#include "script_forms.h"

#include <cstdint>
#include <limits>

namespace document {

using core::ByteReader;

namespace {

constexpr std::string_view kSignature = "cob2";
constexpr std::string_view kAgentTag = "agnt";
constexpr std::string_view kFileTag = "file";
constexpr std::string_view kAuthorTag = "auth";
// The list counts are stored as int16.
constexpr std::size_t kMostListEntries = 32767;
// Chunk sizes are stored as int32.
constexpr std::size_t kLargestChunk = std::numeric_limits<std::int32_t>::max();

bool Fail(std::string& error, const char* reason)
{
    error = reason;
    return false;
}

// ----- reading

class ChunkReader {
public:
    // Holds references to the cursor, budget and error owned by ReadC2ObjectFile. Every chunk read
    // advances the one cursor and charges the one budget, so the reader must not outlive them.
    ChunkReader(ByteReader& in, bool keepFormatting, ReadBudget& budget, std::string& error)
        : in_(in), keepFormatting_(keepFormatting), budget_(budget), error_(error) {}

    bool ReadAgent(Agent& agent);
    bool ReadEmbeddedFile(EmbeddedFile& file);
    bool ReadAuthor(AuthorData& author);

private:
    bool Truncated() { return Fail(error_, kEndsInsideField); }
    // A text without its terminating zero fails with kTextWithoutEnd rather than with the
    // truncation reason.
    bool ReadUncounted(std::string& text) { return in_.ReadZeroTerminated(text) || Fail(error_, kTextWithoutEnd); }
    bool TakeTextCost(const std::string& text) { return budget_.Take(TextHeapBytes(text), kTexts, error_); }
    // The cost charged is that of the string as held, taken after it has been read.
    bool ReadText(std::string& text) { return ReadUncounted(text) && TakeTextCost(text); }
    bool ReadScript(std::string& script);
    bool ReadCount(std::int16_t& count);
    bool ReadAgentNumbers(Agent& agent);
    bool ReadAgentPicture(media::Bitmap& picture);

    ByteReader& in_;
    bool keepFormatting_;
    ReadBudget& budget_;
    std::string& error_;
};

// A text takes little more than twice the bytes it was read from, even formatted,
// so it is counted once it is there: what a file's counts ask for is counted
// before it is allocated.
bool ChunkReader::ReadScript(std::string& script)
{
    if (!ReadUncounted(script))
        return false;
    // false here formats the script, the opposite sense of the Creatures 1 reader's formatScripts
    // flag.
    if (!keepFormatting_)
        script = FormatScript(script);
    return TakeTextCost(script);
}

bool ChunkReader::ReadCount(std::int16_t& count)
{
    if (!in_.ReadI16(count))
        return Truncated();
    // A negative count fails here, before it is used in an unsigned budget product or in reserve.
    return count >= 0 || Fail(error_, kNegativeCount);
}

bool ChunkReader::ReadAgentNumbers(Agent& agent)
{
    // Reads in the order of the Agent fields; the first short read ends the chain and reports
    // truncation.
    return (in_.ReadI16(agent.InjectionAmount) && in_.ReadI32(agent.KeptValue1) && in_.ReadI32(agent.InjectionDelay)
               && in_.ReadU8(agent.ExpiryDay) && in_.ReadU8(agent.ExpiryMonth) && in_.ReadI16(agent.ExpiryYear)
               && in_.ReadI32(agent.KeptValue2) && in_.ReadI32(agent.KeptValue3) && in_.ReadI32(agent.KeptValue4))
        || Truncated();
}

bool ChunkReader::ReadAgentPicture(media::Bitmap& picture)
{
    std::int16_t width = 0;
    std::int16_t height = 0;
    if (!in_.ReadI16(width) || !in_.ReadI16(height))
        return Truncated();
    // A width of 0 or less means no picture, whatever the height says; both size words have
    // already been consumed.
    if (width <= 0)
        return true;
    if (height <= 0)
        return Fail(error_, kPictureSizeOutOfRange);
    // Two bytes per pixel: 32 by 16 is 1024 bytes.
    const std::uint64_t size = std::uint64_t(width) * std::uint64_t(height) * 2;
    std::vector<std::uint8_t> pixels;
    // Checked against what remains before the budget is charged, so an impossible picture reports
    // beyond-end and the cast to size_t below keeps every bit.
    if (size > in_.Remaining())
        return Fail(error_, kPictureBeyondEnd);
    if (!budget_.Take(size, kPictures, error_))
        return false;
    if (!in_.ReadBytes(static_cast<std::size_t>(size), pixels))
        return Fail(error_, kPictureBeyondEnd);
    picture.SetBitsPerPixel(16);
    picture.SetWidth(width);
    picture.SetHeight(height);
    picture.SetPixelArray(std::move(pixels));
    return true;
}

bool ChunkReader::ReadAgent(Agent& agent)
{
    if (!ReadAgentNumbers(agent) || !ReadText(agent.Name) || !ReadText(agent.Description)
        || !ReadScript(agent.InstallScript) || !ReadScript(agent.RemoverScript))
        return false;
    std::int16_t count = 0;
    // The list's slots are charged before reserve allocates them; each script is then charged as
    // it is read.
    if (!ReadCount(count) || !budget_.Take(count * sizeof(std::string), kEventScripts, error_))
        return false;
    agent.EventScripts.reserve(static_cast<std::size_t>(count));
    for (std::int16_t i = 0; i < count; ++i) {
        std::string script;
        if (!ReadScript(script))
            return false;
        agent.EventScripts.push_back(std::move(script));
    }
    if (!ReadCount(count) || !budget_.Take(count * sizeof(RequiredFile), kRequiredFiles, error_))
        return false;
    agent.RequiredFileList.reserve(static_cast<std::size_t>(count));
    for (std::int16_t i = 0; i < count; ++i) {
        RequiredFile file;
        // Each required file is a 16-bit kind followed by a zero-terminated name.
        if (!in_.ReadI16(file.Kind))
            return Truncated();
        if (!ReadText(file.FileName))
            return false;
        agent.RequiredFileList.push_back(std::move(file));
    }
    return ReadAgentPicture(agent.Picture);
}

bool ChunkReader::ReadEmbeddedFile(EmbeddedFile& file)
{
    std::int32_t length = 0;
    // In the file the data length comes before the name, while the data itself follows the name.
    if (!in_.ReadI16(file.Kind) || !in_.ReadI32(file.KeptValue) || !in_.ReadI32(length))
        return Truncated();
    if (length < 0)
        return Fail(error_, kNegativeCount);
    if (!ReadText(file.Name))
        return false;
    // Compared with what remains after the name, since the data starts there.
    if (static_cast<std::size_t>(length) > in_.Remaining())
        return Fail(error_, kEmbeddedFileBeyondEnd);
    if (!budget_.Take(static_cast<std::uint64_t>(length), kEmbeddedFiles, error_))
        return false;
    if (!in_.ReadBytes(static_cast<std::size_t>(length), file.Data))
        return Fail(error_, kEmbeddedFileBeyondEnd);
    return true;
}

bool ChunkReader::ReadAuthor(AuthorData& author)
{
    if (!in_.ReadU8(author.AuthorDay) || !in_.ReadU8(author.AuthorMonth) || !in_.ReadI16(author.AuthorYear)
        || !in_.ReadU8(author.AuthorVersion) || !in_.ReadU8(author.AuthorRevision))
        return Truncated();
    if (!ReadText(author.AuthorName) || !ReadText(author.AuthorEmail) || !ReadText(author.AuthorURL)
        || !ReadText(author.AuthorComments))
        return false;
    // Set only once every field of the block has been read.
    author.AuthorBlock = true;
    return true;
}

// ----- writing

bool HasZeroByte(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}

// Emits chunks into a shared ByteWriter. sizePosition_ holds only one open chunk, so each
// BeginChunk must be matched by EndChunk before the next chunk begins.
class ChunkWriter {
public:
    ChunkWriter(ByteWriter& out, bool preserveFormatting, std::string& error)
        : out_(out), preserveFormatting_(preserveFormatting), error_(error) {}

    bool PutAgent(const Agent& agent);
    bool PutEmbeddedFile(const EmbeddedFile& file);
    bool PutAuthor(const AuthorData& author);

private:
    void BeginChunk(std::string_view tag);
    bool EndChunk();
    bool PutText(std::string_view text);
    bool PutScript(const std::string& script);
    bool PutCount(std::size_t count);
    bool PutAgentPicture(const media::Bitmap& picture);

    ByteWriter& out_;
    bool preserveFormatting_;
    std::string& error_;
    // Where the open chunk's size placeholder sits.
    std::size_t sizePosition_ = 0;
};

void ChunkWriter::BeginChunk(std::string_view tag)
{
    out_.PutBytes(tag);
    sizePosition_ = out_.Size();
    // A placeholder that EndChunk overwrites.
    out_.PutI32(0);
}

bool ChunkWriter::EndChunk()
{
    // The content after the 4-byte size field: with the placeholder at 100 and the writer at 180,
    // the chunk holds 180 - 100 - 4 = 76 bytes.
    const std::size_t size = out_.Size() - sizePosition_ - 4;
    if (size > kLargestChunk)
        return Fail(error_, "A part of the document is larger than a Creatures 2 file can hold.");
    out_.PatchI32(sizePosition_, static_cast<std::int32_t>(size));
    return true;
}

bool ChunkWriter::PutText(std::string_view text)
{
    // Texts are stored zero-terminated, so an inner zero would end the text early when it is read
    // back.
    if (HasZeroByte(text))
        return Fail(error_, "A text of the document holds a zero byte, which a Creatures 2 file cannot store.");
    out_.PutZeroTerminated(text);
    return true;
}

bool ChunkWriter::PutScript(const std::string& script)
{
    return PutText(preserveFormatting_ ? script : UnformatScript(script));
}

bool ChunkWriter::PutCount(std::size_t count)
{
    // The limit keeps the count within the int16 it is stored as.
    if (count > kMostListEntries)
        return Fail(error_, "An agent has more than 32767 scripts or required files, which a Creatures 2 file cannot hold.");
    out_.PutI16(static_cast<std::int16_t>(count));
    return true;
}

bool ChunkWriter::PutAgentPicture(const media::Bitmap& picture)
{
    const bool hasPixels = picture.Width() > 0 && picture.Height() > 0;
    if (!hasPixels) {
        // No pixels is stored as 0 by 0, which ReadAgentPicture reads back as no picture.
        out_.PutI16(0);
        out_.PutI16(0);
        return true;
    }
    const auto& pixels = picture.PixelBytes();
    // Every pixel must take two bytes, as ReadAgentPicture expects.
    if (pixels.size() != std::size_t(picture.Width()) * std::size_t(picture.Height()) * 2)
        return Fail(error_, "An agent's picture is not a 16-bit picture of its own size, so it cannot be saved.");
    out_.PutI16(picture.Width());
    out_.PutI16(picture.Height());
    out_.PutBytes(pixels);
    return true;
}

bool ChunkWriter::PutAgent(const Agent& agent)
{
    BeginChunk(kAgentTag);
    out_.PutI16(agent.InjectionAmount);
    out_.PutI32(agent.KeptValue1);
    out_.PutI32(agent.InjectionDelay);
    out_.PutU8(agent.ExpiryDay);
    out_.PutU8(agent.ExpiryMonth);
    out_.PutI16(agent.ExpiryYear);
    out_.PutI32(agent.KeptValue2);
    out_.PutI32(agent.KeptValue3);
    out_.PutI32(agent.KeptValue4);
    // Texts, scripts and both lists follow in the order ChunkReader::ReadAgent reads them.
    if (!PutText(agent.Name) || !PutText(agent.Description) || !PutScript(agent.InstallScript)
        || !PutScript(agent.RemoverScript) || !PutCount(agent.EventScripts.size()))
        return false;
    for (const std::string& script : agent.EventScripts) {
        if (!PutScript(script))
            return false;
    }
    if (!PutCount(agent.RequiredFileList.size()))
        return false;
    for (const RequiredFile& file : agent.RequiredFileList) {
        out_.PutI16(file.Kind);
        if (!PutText(file.FileName))
            return false;
    }
    // EndChunk runs only after the picture, so the patched size covers the whole agent.
    return PutAgentPicture(agent.Picture) && EndChunk();
}

bool ChunkWriter::PutEmbeddedFile(const EmbeddedFile& file)
{
    // Checked before BeginChunk, so an oversized file writes nothing of its chunk.
    if (file.Data.size() > kLargestChunk)
        return Fail(error_, "An embedded file is larger than a Creatures 2 file can hold.");
    BeginChunk(kFileTag);
    out_.PutI16(file.Kind);
    out_.PutI32(file.KeptValue);
    out_.PutI32(file.Length());
    if (!PutText(file.Name))
        return false;
    out_.PutBytes(file.Data);
    return EndChunk();
}

bool ChunkWriter::PutAuthor(const AuthorData& author)
{
    BeginChunk(kAuthorTag);
    out_.PutU8(author.AuthorDay);
    out_.PutU8(author.AuthorMonth);
    out_.PutI16(author.AuthorYear);
    out_.PutU8(author.AuthorVersion);
    out_.PutU8(author.AuthorRevision);
    return PutText(author.AuthorName) && PutText(author.AuthorEmail) && PutText(author.AuthorURL)
        && PutText(author.AuthorComments) && EndChunk();
}

std::size_t ExpectedSize(const COBRecord& record)
{
    // An estimate used only for Reserve, so a wrong guess only changes how often the buffer grows.
    // For a file, 20 covers the 8-byte chunk header, 10 bytes of numbers and the name's
    // terminator.
    std::size_t size = kSignature.size();
    for (const Agent& agent : record.Agents) {
        size += 64 + agent.Name.size() + agent.Description.size() + agent.InstallScript.size()
            + agent.RemoverScript.size() + agent.Picture.PixelBytes().size();
        for (const std::string& script : agent.EventScripts)
            size += script.size() + 1;
        for (const RequiredFile& file : agent.RequiredFileList)
            size += file.FileName.size() + 3;
    }
    for (const EmbeddedFile& file : record.EmbeddedFiles)
        size += 20 + file.Name.size() + file.Data.size();
    return size;
}

} // namespace

C2ReadResult ReadC2ObjectFile(std::string_view bytes, bool keepFormatting, COBRecord& record, std::string& error)
{
    // A view shorter than the signature compares unequal, so short input also counts as NotC2File.
    if (bytes.substr(0, kSignature.size()) != kSignature)
        return C2ReadResult::NotC2File;
    ByteReader in(bytes);
    // Cannot fail, since the signature was just matched.
    in.Skip(kSignature.size());
    COBRecord fresh;
    fresh.COBType = 2;
    ReadBudget budget(bytes.size());
    ChunkReader chunks(in, keepFormatting, budget, error);
    // A tag that is not there whole is the end of the file.
    while (in.Remaining() >= 4) {
        std::string_view tag;
        std::int32_t size = 0;
        // Cannot fail while four bytes remain.
        in.ReadBytes(4, tag);
        if (!in.ReadI32(size)) {
            error = kEndsInsideField;
            return C2ReadResult::Damaged;
        }
        bool read = true;
        // Known chunks are parsed by their fields; their size word is read but not used to bound
        // or skip them.
        if (tag == kAgentTag) {
            // A slot of the growing list is charged before emplace_back adds it.
            read = budget.Take(kGrowingListSlot<Agent>, kAgents, error);
            read = read && chunks.ReadAgent(fresh.Agents.emplace_back());
        } else if (tag == kFileTag) {
            read = budget.Take(kGrowingListSlot<EmbeddedFile>, kEmbeddedFiles, error);
            read = read && chunks.ReadEmbeddedFile(fresh.EmbeddedFiles.emplace_back());
        } else if (tag == kAuthorTag) {
            // A later author chunk overwrites the fields of an earlier one.
            read = chunks.ReadAuthor(fresh.Author);
        } else if (size < 0 || !in.Skip(static_cast<std::size_t>(size))) {
            read = Fail(error, kChunkSizeOutOfRange);
        }
        if (!read)
            return C2ReadResult::Damaged;
    }
    // The first agent is selected, or -1 for a file without agents.
    fresh.SelectedAgent = fresh.Agents.empty() ? -1 : 0;
    record = std::move(fresh);
    return C2ReadResult::Read;
}

bool WriteC2ObjectFile(const COBRecord& record, bool preserveFormatting, std::string& bytes, std::string& error)
{
    ByteWriter out;
    // Reserved once so the writes below rarely reallocate.
    out.Reserve(ExpectedSize(record));
    out.PutBytes(kSignature);
    ChunkWriter chunks(out, preserveFormatting, error);
    for (const Agent& agent : record.Agents) {
        if (!chunks.PutAgent(agent))
            return false;
    }
    for (const EmbeddedFile& file : record.EmbeddedFiles) {
        if (!chunks.PutEmbeddedFile(file))
            return false;
    }
    // The author chunk is written only when the record has one.
    if (record.Author.AuthorBlock && !chunks.PutAuthor(record.Author))
        return false;
    // bytes is assigned only on success, after every chunk has been written.
    bytes = out.Take();
    return true;
}

} // namespace document
