/*
 * Reads and writes the Creatures 1 object layout with the core ByteReader and this ByteWriter.
 * Reading parses the fixed header, two script lists, the picture and the name into a fresh
 * COBRecord that replaces the caller's only on success. A ReadBudget sized by the file is charged
 * for what the file's counts ask to allocate. Writing checks every limit of the layout first, then
 * emits the same fields in the same order, putting the picture rows back bottom first.
 */
#include "c1_object_file.h"

#include "core/bytes/byte_reader.h"
#include "byte_writer.h"
#include "read_budget.h"
#include "read_errors.h"
#include "script_forms.h"

#include <cstdint>

namespace document {

using core::ByteReader;

namespace {

// A length byte of this value means a 16-bit length follows, so a single byte can give only
// lengths 0 to 254.
constexpr std::size_t kLongScriptMarker = 255;
// The largest length the signed 16-bit field can hold.
constexpr std::size_t kLongestScript = 32767;
constexpr std::size_t kLongestName = 255;
constexpr std::size_t kMostScripts = 32767;

bool Fail(std::string& error, const char* reason)
{
    error = reason;
    return false;
}

// A length byte; 255 means a 16-bit length follows (0 or less: empty).
bool ReadScriptString(ByteReader& in, std::string& script)
{
    std::uint8_t shortLength = 0;
    if (!in.ReadU8(shortLength))
        return false;
    std::size_t length = shortLength;
    // Example: the bytes FF 2C 01 give a 300-byte script, and a lone byte 0x10 gives 16.
    if (shortLength == kLongScriptMarker) {
        std::int16_t longLength = 0;
        if (!in.ReadI16(longLength))
            return false;
        // A negative stored length reads as an empty script rather than failing.
        length = longLength > 0 ? static_cast<std::size_t>(longLength) : 0;
    }
    std::string_view characters;
    if (!in.ReadBytes(length, characters))
        return false;
    script.assign(characters);
    return true;
}

// A script takes little more than twice its bytes in the file, even formatted,
// so it is counted once it is there; the count of scripts before the list is made.
bool ReadScripts(ByteReader& in, std::int16_t count, bool formatScripts, std::vector<std::string>& scripts,
                 ReadBudget& budget, std::string& error)
{
    // The caller has already rejected negative counts, so this product is the list's own slots,
    // charged before reserve allocates them.
    if (!budget.Take(count * sizeof(std::string), kScripts, error))
        return false;
    scripts.reserve(static_cast<std::size_t>(count));
    for (std::int16_t i = 0; i < count; ++i) {
        std::string script;
        if (!ReadScriptString(in, script))
            return Fail(error, kEndsInsideField);
        // Formatting happens before the charge, so the budget counts the form that is held.
        scripts.push_back(formatScripts ? FormatScript(script) : std::move(script));
        if (!budget.Take(TextHeapBytes(scripts.back()), kScripts, error))
            return false;
    }
    return true;
}

bool ReadPicture(ByteReader& in, std::int32_t width, std::int32_t height, media::Bitmap& picture, ReadBudget& budget,
                 std::string& error)
{
    if (width <= 0)
        return true; // no picture, whatever the height says
    // Width and height are 32-bit in the file, but Bitmap takes 16-bit sizes, hence the cap at
    // INT16_MAX.
    if (height <= 0 || width > INT16_MAX || height > INT16_MAX)
        return Fail(error, kPictureSizeOutOfRange);
    // One byte per pixel: 100 by 50 is 5000 bytes.
    const std::uint64_t size = std::uint64_t(width) * std::uint64_t(height);
    std::vector<std::uint8_t> pixels;
    // The size is checked against what remains before the budget is charged. A picture longer than
    // the file therefore reports kPictureBeyondEnd, and the cast to size_t below cannot lose bits.
    if (size > in.Remaining())
        return Fail(error, kPictureBeyondEnd);
    if (!budget.Take(size, kPictures, error))
        return false;
    if (!in.ReadBytes(static_cast<std::size_t>(size), pixels))
        return Fail(error, kPictureBeyondEnd);
    picture.SetBitsPerPixel(8);
    picture.SetWidth(static_cast<std::int16_t>(width));
    picture.SetHeight(static_cast<std::int16_t>(height));
    picture.SetPixelArray(std::move(pixels));
    picture.FlipPixelArray(); // stored bottom row first
    return true;
}

bool ReadName(ByteReader& in, std::string& name)
{
    std::uint8_t length = 0;
    std::string_view stored;
    if (!in.ReadU8(length) || !in.ReadBytes(length, stored))
        return false;
    // Zero bytes inside the stored name are dropped.
    for (const char c : stored) {
        if (c != '\0')
            name += c;
    }
    return true;
}

bool PutScriptString(ByteWriter& out, const std::string& held, bool preserveFormatting, std::string& error)
{
    // The one-line form is what gets measured and stored, so the 32767 limit applies to it and not
    // to the held text.
    const std::string script = preserveFormatting ? held : UnformatScript(held);
    if (script.size() > kLongestScript)
        return Fail(error, "A script is longer than 32767 characters, which a Creatures 1 file cannot hold.");
    // A script of exactly 255 characters takes the long form, since a length byte of 255 would be
    // read back as the marker.
    if (script.size() < kLongScriptMarker) {
        out.PutU8(static_cast<std::uint8_t>(script.size()));
    } else {
        out.PutU8(kLongScriptMarker);
        out.PutI16(static_cast<std::int16_t>(script.size()));
    }
    out.PutBytes(script);
    return true;
}

bool HasPixels(const media::Bitmap& picture)
{
    return picture.Width() > 0 && picture.Height() > 0;
}

void PutRowsBottomUp(ByteWriter& out, const media::Bitmap& picture)
{
    const auto& pixels = picture.PixelBytes();
    const std::size_t rowBytes = static_cast<std::size_t>(picture.Width());
    const std::string_view all(reinterpret_cast<const char*>(pixels.data()), pixels.size());
    // Counts down from Height-1 to 0, and the post-decrement stops after row 0 without wrapping; a
    // height of 3 writes rows 2, 1, 0.
    for (std::size_t row = static_cast<std::size_t>(picture.Height()); row-- > 0;)
        out.PutBytes(all.substr(row * rowBytes, rowBytes));
}

} // namespace

bool ReadC1ObjectFile(std::string_view bytes, bool formatScripts, COBRecord& record, std::string& error)
{
    ByteReader in(bytes);
    // Everything is parsed into a local record, so the caller's record is unchanged on any
    // failure.
    COBRecord fresh;
    fresh.COBType = 1;
    C1Data& c1 = fresh.C1;
    std::int16_t version = 0;
    std::int16_t objectScripts = 0;
    std::int16_t installScripts = 0;
    // The whole header is read before the version is checked, so a file shorter than the header
    // reports truncation first.
    if (!in.ReadI16(version) || !in.ReadI16(c1.nQuantityAvailable) || !in.ReadI32(c1.nExpirationMonth)
        || !in.ReadI32(c1.nExpirationDay) || !in.ReadI32(c1.nExpirationYear) || !in.ReadI16(objectScripts)
        || !in.ReadI16(installScripts) || !in.ReadI32(c1.nQuantityUsed))
        return Fail(error, kEndsInsideField);
    if (version != 1)
        return Fail(error, "it is not a Creatures 1 object file");
    c1.nCOBVersion = 1;
    // The counts are rejected here, before ReadScripts turns them into unsigned sizes for the
    // budget and for reserve.
    if (objectScripts < 0 || installScripts < 0)
        return Fail(error, kNegativeCount);
    ReadBudget budget(bytes.size());
    if (!ReadScripts(in, objectScripts, formatScripts, c1.ObjectScripts, budget, error)
        || !ReadScripts(in, installScripts, formatScripts, c1.InstallScripts, budget, error))
        return false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!in.ReadI32(width) || !in.ReadI32(height) || !in.ReadI16(c1.nPicUnknown))
        return Fail(error, kEndsInsideField);
    if (!ReadPicture(in, width, height, c1.Picture, budget, error))
        return false;
    if (!ReadName(in, c1.sCOBName))
        return Fail(error, kEndsInsideField);
    record = std::move(fresh);
    return true;
}

bool WriteC1ObjectFile(const COBRecord& record, bool preserveFormatting, std::string& bytes, std::string& error)
{
    const C1Data& c1 = record.C1;
    // Every limit is checked before any byte is written, so the counts cast to int16 below cannot
    // wrap.
    if (c1.ObjectScripts.size() > kMostScripts || c1.InstallScripts.size() > kMostScripts)
        return Fail(error, "The document has more than 32767 scripts, which a Creatures 1 file cannot hold.");
    if (c1.sCOBName.size() > kLongestName)
        return Fail(error, "The object's name is longer than 255 characters, which a Creatures 1 file cannot hold.");
    const media::Bitmap& picture = c1.Picture;
    const bool hasPixels = HasPixels(picture);
    // PutRowsBottomUp takes rows by substr and needs exactly Width times Height bytes.
    if (hasPixels && picture.PixelBytes().size() != std::size_t(picture.Width()) * std::size_t(picture.Height()))
        return Fail(error, "The picture is not an 8-bit picture of its own size, so it cannot be saved.");

    ByteWriter out;
    out.PutI16(c1.nCOBVersion);
    out.PutI16(c1.nQuantityAvailable);
    out.PutI32(c1.nExpirationMonth);
    out.PutI32(c1.nExpirationDay);
    out.PutI32(c1.nExpirationYear);
    out.PutI16(static_cast<std::int16_t>(c1.ObjectScripts.size()));
    out.PutI16(static_cast<std::int16_t>(c1.InstallScripts.size()));
    out.PutI32(c1.nQuantityUsed);
    for (const auto* scripts : {&c1.ObjectScripts, &c1.InstallScripts}) {
        for (const std::string& script : *scripts) {
            if (!PutScriptString(out, script, preserveFormatting, error))
                return false;
        }
    }
    // A bitmap without pixels is written as 0 by 0, which ReadPicture reads back as no picture.
    out.PutI32(hasPixels ? picture.Width() : 0);
    out.PutI32(hasPixels ? picture.Height() : 0);
    out.PutI16(c1.nPicUnknown);
    if (hasPixels)
        PutRowsBottomUp(out, picture);
    // After the 255 check the length fits its byte; a zero byte is written after the name.
    out.PutU8(static_cast<std::uint8_t>(c1.sCOBName.size()));
    out.PutBytes(c1.sCOBName);
    out.PutU8(0);
    // bytes is assigned only here, so on failure the caller's buffer is untouched.
    bytes = out.Take();
    return true;
}

} // namespace document
