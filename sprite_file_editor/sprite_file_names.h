#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace frambly {

// Which reader opens a file, by the last three letters of its name in any case.
enum class SpriteFileKind { None, Spr, S16 };
SpriteFileKind SpriteFileKindOf(const QString& fileName);

// The path that the argument "-loadspr" (or else "-loads16"), in any case,
// names: the argument after it, one pair of quotes taken off; nothing without
// either switch. The program itself (the first argument) is no switch.
std::optional<QString> SpritePathFromArguments(const QStringList& arguments);

// "Frambly - [name*]": the name after the last folder separator, "Untitled"
// when there is none, "*" for unsaved changes.
QString WindowTitleFor(const QString& fileName, bool changed);

// The extension of a sprite type: "spr" for 1, "s16" for 2 and 3.
QString ExtensionOfType(int spriteType);
// A name chosen in the save dialog, with the type's extension added when it has none.
QString WithTypeExtension(const QString& fileName, int spriteType);
// The document's name after a conversion: a ".spr" or ".s16" ending becomes
// the new type's; any other name stays as it is.
QString ConvertedFileName(const QString& fileName, int spriteType);

} // namespace frambly
