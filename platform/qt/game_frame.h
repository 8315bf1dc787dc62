#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The game endpoints speak in frames: a 32-bit little-endian length, then that
// many bytes of payload. A payload is a list of fields, each again a 32-bit
// little-endian length and its bytes. Neither side accepts a frame longer than
// kMaxGameFrameBytes, so a damaged or hostile peer cannot make us allocate much.
inline constexpr std::size_t kMaxGameFrameBytes = 1024 * 1024;

using GameFrame = std::vector<std::string>;

// The length of the payload the fields make, or nothing when they do not fit in one frame.
std::optional<std::size_t> GameFramePayloadBytes(const GameFrame& fields);

// The bytes of one frame, or nothing when the fields do not fit in one.
std::optional<std::string> EncodeGameFrame(const GameFrame& fields);

// The fields of one payload, or nothing when a field length runs past its end.
std::optional<GameFrame> DecodeGameFramePayload(std::string_view payload);

// Collects bytes as they arrive and hands out whole frames. Once a frame is
// refused (too long, or fields that do not add up) the reader stays broken:
// the stream can no longer be trusted to be in step.
class GameFrameReader {
public:
    void Append(std::string_view bytes);

    // The next whole frame, if one has arrived.
    std::optional<GameFrame> Next();

    bool Broken() const { return broken_; }
    // Whether part of a frame has arrived and waits for the rest.
    bool HoldsPartOfAFrame() const { return !pending_.empty(); }

private:
    std::string pending_;
    bool broken_ = false;
};

} // namespace platform
