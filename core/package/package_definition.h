#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace package {

// What the author edits in the builder: saved as a ".pkd" text file. Texts are
// the file's own bytes (Windows-1252), paths included.
struct PackageDefinition {
    bool Modified = false; // never stored
    std::string PackageFilename;
    std::string Title;
    bool CompressFiles = false;
    bool Creatures2 = false;
    std::vector<std::string> Files;

    int FileCount() const { return static_cast<int>(Files.size()); }
};

// A new definition as the builder starts one: compression on, Creatures 1.
PackageDefinition NewPackageDefinition();

// The ".pkd" text, CR LF after every line.
std::string PackageDefinitionText(const PackageDefinition& definition);

// Reads ".pkd" text into an all-empty definition. Lines may end in CR LF, LF
// or a lone CR. Lines that make no sense (a bad Boolean, a File line without
// a number) are skipped like unknown keys. Every File line is kept, in the
// order of its number, whatever FileCount says; where the two disagree,
// problem (when given) tells how, else it is emptied.
PackageDefinition ParsePackageDefinition(std::string_view text, std::string* problem = nullptr);

// Why the definition cannot be written as ".pkd" lines (a line break inside
// a value), or empty.
std::string PackageDefinitionProblem(const PackageDefinition& definition);

// Why a definition cannot list the file at path, or empty: its lines are read
// without the spaces at their ends, so a name that begins or ends with one
// could be read back as another file's. Words to follow "... cannot be added: ".
std::string ListedFileProblem(std::string_view path);

// Writes the ".pkd" file whole, or leaves the old one; false with the reason in
// error. Modified is left to the caller.
bool WritePackageDefinition(const std::string& path, const PackageDefinition& definition,
                            std::string* error = nullptr);

// False when the file cannot be read; the definition is then unchanged.
// problem as for ParsePackageDefinition.
bool ReadPackageDefinition(const std::string& path, PackageDefinition& definition, std::string* problem = nullptr);

// Removes entry index; the later entries move down one place.
void RemoveDefinitionFile(PackageDefinition& definition, int index);

} // namespace package
