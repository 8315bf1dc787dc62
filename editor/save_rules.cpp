/*
 * Rules around saving and opening: the window caption, the compressed .cob.gz copy that is written
 * but never opened, the Save As filter for a path, and the -loadcob argument. The compressed copy
 * is the plain object-file bytes passed through zlib in a single deflate call and written to disk
 * in one piece.
 */
#include "save_rules.h"

#include "core/document/object_file.h"
#include "core/ui_common/path_routines.h"
#include "platform/file_io.h"
#include "platform/message_box.h"
#include "platform/qt/text_codec.h"

#include <QFileInfo>

#include <zlib.h>

namespace editor {

QString ComposeCaption(const QString& path, bool changed)
{
    const QString close = changed ? QStringLiteral("*]") : QStringLiteral("]");
    if (path.isEmpty())
        return QStringLiteral("Zephyd - [Untitled") + close;
    return QStringLiteral("Zephyd - [") + QFileInfo(path).fileName() + close;
}

bool IsCompressedCopyPath(const QString& path)
{
    return path.endsWith(QStringLiteral(".cob.gz"), Qt::CaseInsensitive);
}

std::string CompressedCopyRefusal(const QString& path)
{
    // Drops the last three characters, the ".gz": "pet.cob.GZ" gives "pet.cob".
    const QString plain = path.left(path.size() - 3);
    return "'" + platform::ToUtf8(path) +
           "' is a compressed copy, which Zephyd writes for sending but does not open. Open the plain .cob file, '" +
           platform::ToUtf8(plain) + "', instead; uncompressing the copy gives it.";
}

int SaveAsFilterIndex(const QString& path, int lastIndex)
{
    if (path.isEmpty())
        return 1;
    // Checked before the four-character ending, which for "x.cob.gz" would be "b.gz" and match
    // nothing.
    if (IsCompressedCopyPath(path))
        return 3;
    // Compared in lower case, so "PET.ZEP" gives 1.
    const QString ending = path.right(4).toLower();
    if (ending == QStringLiteral(".zep"))
        return 1;
    if (ending == QStringLiteral(".cob"))
        return 2;
    if (ending == QStringLiteral(".rcb"))
        return 4;
    return lastIndex;
}

std::optional<QString> LoadCobArgument(const QStringList& arguments)
{
    std::optional<QString> path = ui_common::PathAfterSwitch(arguments, QLatin1String("-loadcob"));
    // An empty path after the switch counts as none.
    if (!path || path->isEmpty())
        return std::nullopt;
    return path;
}

bool CompressedDocumentBytes(const document::COB& cob, std::string& bytes, std::string& error)
{
    std::string plain;
    if (!document::WriteObjectFile(cob.Record(), false, plain, error))
        return false;
    z_stream stream{};
    // 15 window bits plus 16: a gzip wrapper.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        error = "zlib could not be started";
        return false;
    }
    // The output buffer holds deflateBound's worst case plus a margin, so one Z_FINISH call can
    // end the stream; any result but Z_STREAM_END is a failure.
    bytes.resize(deflateBound(&stream, static_cast<uLong>(plain.size())) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(plain.data());
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_out = static_cast<uInt>(bytes.size());
    const int result = deflate(&stream, Z_FINISH);
    // The size is cut to what was written, and zlib's state is freed, before the result is
    // checked, so both outcomes free it.
    bytes.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        error = "the document could not be compressed";
        return false;
    }
    return true;
}

bool SaveCompressedCopy(const document::COB& cob, const QString& path)
{
    std::string bytes;
    std::string error;
    if (!CompressedDocumentBytes(cob, bytes, error)) {
        // The reason in error is not shown here; the box is the same for every compression
        // failure.
        platform::ShowMessageBox("An error occurred while compressing the file!", "Zephyd",
                                 platform::MessageIcon::Critical);
        return false;
    }
    if (!platform::WriteFileAtomically(platform::ToUtf8(path), bytes, &error, platform::AtSymbolicLink::WriteThrough)) {
        platform::ShowMessageBox("Error [" + platform::ToUtf8(path) + "] " + error, "Zephyd",
                                 platform::MessageIcon::Critical);
        return false;
    }
    return true;
}

} // namespace editor
