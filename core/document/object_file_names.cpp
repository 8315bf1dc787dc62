#include "object_file_names.h"

#include <cctype>

namespace document {

std::string LowerCaseEnding(std::string_view fileName)
{
    std::string ending(fileName.size() < 3 ? fileName : fileName.substr(fileName.size() - 3));
    for (char& c : ending)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending;
}

bool KeepsScriptsAsEdited(std::string_view fileName)
{
    return LowerCaseEnding(fileName) == "zep";
}

} // namespace document
