/*
 * Derives what the editor needs from a sprite file's name: which reader opens it, the path given
 * on the command line, the window title, and the name after a save or a type conversion. Endings
 * are compared in any case.
 */
#include "sprite_file_names.h"

#include "core/ui_common/path_routines.h"

#include <QFileInfo>

namespace frambly {

namespace {

bool HasSpriteEnding(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".spr"), Qt::CaseInsensitive) ||
           fileName.endsWith(QLatin1String(".s16"), Qt::CaseInsensitive);
}

} // namespace

SpriteFileKind SpriteFileKindOf(const QString& fileName)
{
    // right(3) gives the whole name when it is shorter, so a two-letter name is always None.
    const QString ending = fileName.right(3).toLower();
    if (ending == QLatin1String("spr"))
        return SpriteFileKind::Spr;
    if (ending == QLatin1String("s16"))
        return SpriteFileKind::S16;
    return SpriteFileKind::None;
}

std::optional<QString> SpritePathFromArguments(const QStringList& arguments)
{
    const QStringList afterProgram = arguments.mid(1);
    // "-loadspr" is tried before "-loads16", so when both are given the path after "-loadspr"
    // wins.
    for (const QLatin1String option : {QLatin1String("-loadspr"), QLatin1String("-loads16")}) {
        if (auto path = ui_common::PathAfterSwitch(afterProgram, option))
            return path;
    }
    return std::nullopt;
}

QString WindowTitleFor(const QString& fileName, bool changed)
{
    // An empty name means the document was never saved and is shown as "Untitled".
    const QString name = fileName.isEmpty() ? QStringLiteral("Untitled") : ui_common::GetFileNameFromPath(fileName);
    return QStringLiteral("Frambly - [") + name + (changed ? QStringLiteral("*") : QString()) + QStringLiteral("]");
}

QString ExtensionOfType(int spriteType)
{
    return spriteType == 1 ? QStringLiteral("spr") : QStringLiteral("s16");
}

QString WithTypeExtension(const QString& fileName, int spriteType)
{
    if (!QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + QLatin1Char('.') + ExtensionOfType(spriteType);
}

QString ConvertedFileName(const QString& fileName, int spriteType)
{
    // HasSpriteEnding needs the dot, so the three characters replaced are the extension itself:
    // "a.SPR" with type 2 becomes "a.s16".
    if (!HasSpriteEnding(fileName))
        return fileName;
    return fileName.left(fileName.size() - 3) + ExtensionOfType(spriteType);
}

} // namespace frambly
