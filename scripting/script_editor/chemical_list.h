#pragma once

#include <QString>
#include <QStringList>

#include <string_view>

namespace scripting {

// A game's chemical names, "allchemicals.str" in its main folder: a signed
// 16-bit little-endian count, then each name as a length byte and that many
// Windows-1252 bytes. Chemical number n is the name at position n.

inline constexpr int MaximumChemicals = 256;

// The names of a list file's bytes: at most 256, fewer when the file ends
// early (a name cut off by the end is left out); a name of length 0 reads as
// "(Empty)"; a count of 0 or less gives none.
QStringList ParseChemicalList(std::string_view bytes);

// The list file of a game folder, its name found without regard to case; the
// plain name in that folder when there is none.
QString ChemicalListPath(const QString& gameFolder);

// The names of the list file at path; none, after a box that says so, when it
// is missing or cannot be read.
QStringList LoadChemicalList(const QString& path);

} // namespace scripting
