#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scripting {

// The Creatures 1 object classes that AutoScript offers by name. They live in
// the program's string table: the strings kFirstCatalogueStringId and
// kLastCatalogueStringId hold the ids of the first and the last entry, and each
// entry reads "name;FFGGGSSS" (family, genus and species in one code).

inline constexpr int kFirstCatalogueStringId = 10000;
inline constexpr int kLastCatalogueStringId = 10001;

struct ObjectClassEntry {
    std::string Name;
    std::int32_t Code = 0;
};

struct ObjectClass {
    std::int32_t Family = 0;
    std::int32_t Genus = 0;
    std::int32_t Species = 0;
    bool operator==(const ObjectClass&) const = default;
};

// A string of the program's string table; "" for an id it does not hold.
std::string LoadResString(int id);

// Every entry from the first id to the last, in string order.
std::vector<ObjectClassEntry> LoadObjectClassCatalogue();

// family = code div 1,000,000; genus = (code div 1000) mod 1000; species = code mod 1000.
ObjectClass ClassFromCode(std::int32_t code);

} // namespace scripting
