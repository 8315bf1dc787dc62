/*
 * Serves a fixed in-memory string table by id and turns its catalogue strings into named class
 * codes. LoadObjectClassCatalogue reads the first and last catalogue ids from two pointer strings,
 * then walks every id between them through LoadResString. It splits each entry at its semicolon
 * and parses the code with ReadWholeNumber. ClassFromCode then splits such a code into three parts
 * by decimal digit groups. Nothing is cached: each lookup searches the table again.
 */
#include "object_class_catalogue.h"


#include <algorithm>
#include <charconv>
#include <iterator>

namespace scripting {

namespace {

// One row of the table: the id it is looked up by and its text.
struct StringEntry {
    int id;
    const char* text;
};

// The program's string table as far as AutoScript reads it: ids 10000 and
// 10001 name the first and the last catalogue string.
constexpr StringEntry kStringTable[] = {
    {10000, "11000"},
    {10001, "11086"},
    {11000, "Mouse Pointer;02001001"},
    {11001, "Speech Bubble;02001002"},
    {11002, "Norn Indicator;02001003"},
    {11003, "Call Button;02002001"},
    {11004, "Smoke;02003001"},
    {11005, "Water Fall;02003002"},
    {11006, "Waves;02003004"},
    {11007, "Drop;02003005"},
    {11008, "Tree House Flags;02003006"},
    {11009, "Windsock;02003007"},
    {11010, "Vane;02003008"},
    {11011, "Garden Sounds;02003009"},
    {11012, "Jungle Sounds;02003010"},
    {11013, "Cave Sounds;02003011"},
    {11014, "Dome Sounds;02003012"},
    {11015, "Sleep Indicator;02003013"},
    {11016, "Feverfew;02004009"},
    {11017, "Morning Glory;02004010"},
    {11018, "Tomato;02004011"},
    {11019, "Gentian;02004013"},
    {11020, "Egg For Incubator;02005002"},
    {11021, "Grendel Egg;02005004"},
    {11022, "Grendel Egg Layer;02005006"},
    {11023, "Vantex;02006001"},
    {11024, "Honey;02006002"},
    {11025, "Carrot;02006003"},
    {11026, "Lemon;02006004"},
    {11027, "Coffee;02007001"},
    {11028, "Hootch;02007002"},
    {11029, "Hive;02008001"},
    {11030, "Still;02008002"},
    {11031, "Carrot Vendor;02008003"},
    {11032, "Harp;02009001"},
    {11033, "Drum;02009002"},
    {11034, "Trumpet;02009003"},
    {11035, "Pianola;02009004"},
    {11036, "Jukebox;02009005"},
    {11037, "Fish;02010001"},
    {11038, "Seahorse;02010002"},
    {11039, "Bees;02010003"},
    {11040, "Humming Bird;02010004"},
    {11041, "Flying Bird;02010005"},
    {11042, "Nesting Bird;02010006"},
    {11043, "Jellyfish;02010007"},
    {11044, "Teddy;02010008"},
    {11045, "Goldfish Bowl;02010009"},
    {11046, "Kitchen Fire;02011001"},
    {11047, "Cannon;02011002"},
    {11048, "Shower;02012001"},
    {11049, "Clock;02012002"},
    {11050, "Spinning Top;02013001"},
    {11051, "Ball;02013002"},
    {11052, "Radio;02013003"},
    {11053, "Pop-Up-Helicopter;02014001"},
    {11054, "Robot;02014002"},
    {11055, "Jack-In-The-Box;02014003"},
    {11056, "Pyrethium;02015001"},
    {11057, "Nightshade;02015002"},
    {11058, "Ugly Tomato;02015003"},
    {11059, "Campanula;02015004"},
    {11060, "Deathcap;02015005"},
    {11061, "Baobab;02015006"},
    {11062, "Laburnum;02015007"},
    {11063, "Teleporter;03001001"},
    {11064, "Shelf;03001002"},
    {11065, "Incubator;03001003"},
    {11066, "Cannon;03001004"},
    {11067, "Submarine;03001006"},
    {11068, "Island Boat;03001007"},
    {11069, "Cable car;03001009"},
    {11070, "Cart;03001010"},
    {11071, "Pull Raft;03001011"},
    {11072, "Underground Raft;03001012"},
    {11073, "Cane lift;03002001"},
    {11074, "Computer;03003001"},
    {11075, "Slide Projector;03004001"},
    {11076, "JukeBox;03004001"},
    {11077, "Cannon;03005001"},
    {11078, "Scripts For Norns of Both Sexes;04001000"},
    {11079, "Scripts For Male Norns;04001001"},
    {11080, "Scripts For Female Norns;04001002"},
    {11081, "Scripts For Grendels of Both Sexes;04002000"},
    {11082, "Scripts For Male Grendels;04002001"},
    {11083, "Scripts For Female Grendels;04002002"},
    {11084, "Scripts For Add On Species of Both Sexes;04004000"},
    {11085, "Scripts For Add On Species' Males;04004001"},
    {11086, "Scripts For Add On Species' Females;04004002"},
};

// True only when the whole text is one decimal number that fits in 32 bits: "12a" fails because
// parsing stops before the end, and " 12" fails because from_chars skips no spaces.
bool ReadWholeNumber(std::string_view text, std::int32_t& value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

} // namespace

std::string LoadResString(int id)
{
    // A linear search from the start, so if an id were held twice the first row would win; an id
    // not held gives an empty string.
    const auto found = std::find_if(std::begin(kStringTable), std::end(kStringTable),
                                    [id](const StringEntry& entry) { return entry.id == id; });
    return found == std::end(kStringTable) ? std::string() : std::string(found->text);
}

std::vector<ObjectClassEntry> LoadObjectClassCatalogue()
{
    // Either pointer string missing or not a whole number gives an empty catalogue.
    std::int32_t first = 0;
    std::int32_t last = -1;
    if (!ReadWholeNumber(LoadResString(kFirstCatalogueStringId), first) ||
        !ReadWholeNumber(LoadResString(kLastCatalogueStringId), last))
        return {};
    std::vector<ObjectClassEntry> entries;
    // When first is greater than last the loop never runs and the result is empty; ids missing
    // from the table read as "", have no semicolon and are skipped.
    for (std::int32_t id = first; id <= last; ++id) {
        const std::string text = LoadResString(id);
        const auto semicolon = text.find(';');
        ObjectClassEntry entry;
        // Example: "Mouse Pointer;02001001" gives the name "Mouse Pointer" and, since from_chars
        // accepts leading zeros, the code 2001001.
        entry.Name = text.substr(0, semicolon);
        // An entry without a semicolon or with a code that is not a whole number is dropped, name
        // and all; repeated names such as "Cannon" are kept, each with its own code.
        if (semicolon == std::string::npos || !ReadWholeNumber(std::string_view(text).substr(semicolon + 1), entry.Code))
            continue;
        entries.push_back(std::move(entry));
    }
    return entries;
}

ObjectClass ClassFromCode(std::int32_t code)
{
    // Integer division splits the decimal digits: 2001001 gives family 2, genus 1, species 1, and
    // 3004001 gives 3, 4, 1.
    return ObjectClass{code / 1000000, (code / 1000) % 1000, code % 1000};
}

} // namespace scripting
