#pragma once

#include "agent.h"
#include "core/media/bitmap.h"
#include "embedded_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace document {

// Everything a document holds, as plain data; the defaults are those after
// Initialise. COB wraps it with the members the windows use; the file readers
// and writers work on it directly.

struct C1Data {
    std::int16_t nCOBVersion = 1;
    std::int16_t nQuantityAvailable = 255;
    std::int32_t nQuantityUsed = 0;
    std::int32_t nExpirationDay = 0;
    std::int32_t nExpirationMonth = 0;
    std::int32_t nExpirationYear = 0;
    std::vector<std::string> ObjectScripts;
    std::vector<std::string> InstallScripts;
    std::int16_t nPicUnknown = 0; // the value after the picture size: its width in the games' files, kept as read
    std::string sCOBName;
    media::Bitmap Picture; // 8-bit palette indices once it holds pixels

    bool operator==(const C1Data&) const = default;
};

struct AuthorData {
    bool AuthorBlock = false;
    std::uint8_t AuthorDay = 0;
    std::uint8_t AuthorMonth = 0;
    std::int16_t AuthorYear = 0;
    std::uint8_t AuthorVersion = 0;
    std::uint8_t AuthorRevision = 0;
    std::string AuthorName;
    std::string AuthorEmail;
    std::string AuthorURL;
    std::string AuthorComments;

    bool operator==(const AuthorData&) const = default;
};

struct COBRecord {
    std::int32_t COBType = 0; // 1 Creatures 1, 2 Creatures 2, 0 not yet set
    C1Data C1;
    std::vector<Agent> Agents;
    std::int32_t SelectedAgent = -1;
    AuthorData Author;
    std::vector<EmbeddedFile> EmbeddedFiles; // document-wide, kept across conversions

    bool operator==(const COBRecord&) const = default;
};

} // namespace document
