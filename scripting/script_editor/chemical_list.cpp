/*
 * Reads a game's chemical name list. ChemicalListPath finds the list file in a game folder.
 * LoadChemicalList opens it, reports a failure with a message box, and reads at most a bounded
 * number of bytes. ParseChemicalList decodes the count and the length-prefixed names from those
 * bytes.
 */
#include "chemical_list.h"

#include "platform/message_box.h"
#include "platform/qt/text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace scripting {

namespace {

const QString ListFileName = QStringLiteral("allchemicals.str");

} // namespace

QStringList ParseChemicalList(std::string_view bytes)
{
    QStringList names;
    if (bytes.size() < 2)
        return names;
    // The count is read as signed, so a high bit set in the second byte makes it negative and the
    // loop below does not run.
    const auto count = static_cast<int16_t>(static_cast<uint8_t>(bytes[0]) | (static_cast<uint8_t>(bytes[1]) << 8));
    std::size_t at = 2;
    for (int i = 0; i < std::min<int>(count, MaximumChemicals) && at < bytes.size(); ++i) {
        const std::size_t length = static_cast<uint8_t>(bytes[at++]);
        // After at++ the position is at most the size, so the subtraction cannot wrap; a name
        // longer than the bytes left ends the list.
        if (length > bytes.size() - at)
            break;
        names << (length == 0 ? QStringLiteral("(Empty)") : platform::FromCp1252(bytes.substr(at, length)));
        at += length;
    }
    return names;
}

QString ChemicalListPath(const QString& gameFolder)
{
    // With no folder the bare name is returned, which resolves against the current directory.
    if (gameFolder.isEmpty())
        return ListFileName;
    const QDir folder(gameFolder);
    const QStringList matches = folder.entryList({ListFileName}, QDir::Files | QDir::Hidden | QDir::System);
    // Only a listed name equal to the file name apart from case is taken; with none the plain name
    // is joined to the folder.
    for (const QString& name : matches) {
        if (name.compare(ListFileName, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    }
    return folder.filePath(ListFileName);
}

QStringList LoadChemicalList(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        platform::ShowMessageBox("Could not load chemical list from '" + platform::ToUtf8(path) + "'.", "Zephyd",
                                 platform::MessageIcon::Exclamation);
        return {};
    }
    // The longest list that is read: the count, then 256 names of 255 bytes.
    const QByteArray bytes = file.read(2 + MaximumChemicals * 256);
    return ParseChemicalList(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace scripting
