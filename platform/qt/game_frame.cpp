/*
 * Encodes and decodes the length-prefixed frames, writing and reading each length as four bytes,
 * low byte first. GameFrameReader keeps bytes in pending_ until a whole frame is there, then
 * decodes its payload. It breaks for good when a declared length is too large or the fields do not
 * fill the payload exactly.
 */
#include "game_frame.h"

namespace platform {

namespace {

constexpr std::size_t kLengthBytes = 4;

// For example, a length of 300 is written as 2C 01 00 00. Callers keep lengths within
// kMaxGameFrameBytes, so they fit in 32 bits.
void AppendLength(std::string& out, std::size_t length)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((length >> shift) & 0xFF));
}

std::uint32_t ReadLength(std::string_view bytes)
{
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < kLengthBytes; ++i)
        length |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return length;
}

} // namespace

std::optional<std::size_t> GameFramePayloadBytes(const GameFrame& fields)
{
    std::size_t payloadBytes = 0;
    for (const auto& field : fields) {
        // Each field costs its four length bytes plus its own: the fields "7" and "ack" make 5 + 7
        // = 12. An empty list gives 0.
        payloadBytes += kLengthBytes + field.size();
        if (payloadBytes > kMaxGameFrameBytes)
            return std::nullopt;
    }
    return payloadBytes;
}

std::optional<std::string> EncodeGameFrame(const GameFrame& fields)
{
    const auto payloadBytes = GameFramePayloadBytes(fields);
    if (!payloadBytes)
        return std::nullopt;
    std::string frame;
    frame.reserve(kLengthBytes + *payloadBytes);
    AppendLength(frame, *payloadBytes);
    for (const auto& field : fields) {
        AppendLength(frame, field.size());
        frame += field;
    }
    return frame;
}

std::optional<GameFrame> DecodeGameFramePayload(std::string_view payload)
{
    GameFrame fields;
    while (!payload.empty()) {
        if (payload.size() < kLengthBytes)
            return std::nullopt;
        const std::uint32_t length = ReadLength(payload);
        payload.remove_prefix(kLengthBytes);
        // Compared after the prefix is removed, so no field can reach past the payload's end.
        if (length > payload.size())
            return std::nullopt;
        fields.emplace_back(payload.substr(0, length));
        payload.remove_prefix(length);
    }
    return fields;
}

void GameFrameReader::Append(std::string_view bytes)
{
    if (!broken_)
        pending_.append(bytes);
}

std::optional<GameFrame> GameFrameReader::Next()
{
    if (broken_ || pending_.size() < kLengthBytes)
        return std::nullopt;
    const std::uint32_t length = ReadLength(pending_);
    // The declared length is checked before the frame has arrived, so an oversized claim breaks
    // the reader at once instead of buffering toward it.
    if (length > kMaxGameFrameBytes) {
        broken_ = true;
        pending_.clear();
        return std::nullopt;
    }
    // The subtraction cannot underflow, since at least four bytes are pending here.
    if (pending_.size() - kLengthBytes < length)
        return std::nullopt;
    auto fields = DecodeGameFramePayload(std::string_view(pending_).substr(kLengthBytes, length));
    // The frame is removed before its fields are judged; on failure everything left is dropped
    // too.
    pending_.erase(0, kLengthBytes + length);
    if (!fields) {
        broken_ = true;
        pending_.clear();
    }
    return fields;
}

} // namespace platform
