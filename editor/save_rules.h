#pragma once

#include "core/document/cob.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace editor {

// The window title for a document path ("" untitled) and its changed flag:
// "Zephyd - [name]", with "*]" while changed. A path whose file is gone shows
// its stored file name.
QString ComposeCaption(const QString& path, bool changed);

// Whether a save to path writes a compressed copy (".cob.gz", any case).
bool IsCompressedCopyPath(const QString& path);

// Why a compressed copy (".cob.gz", any case) is not opened, and which file is.
std::string CompressedCopyRefusal(const QString& path);

// The Save As filter index for the document's path: 1 untitled, 3 ".cob.gz",
// 1 ".zep", 2 ".cob", 4 ".rcb"; any other ending keeps the index last used.
int SaveAsFilterIndex(const QString& path, int lastIndex);

// The path named by the argument "-loadcob" (in any case): the argument after
// it, one pair of surrounding quotes removed. Nothing when the switch is
// absent or names no path.
std::optional<QString> LoadCobArgument(const QStringList& arguments);

// The document's bytes as the uncompressed save writes them, gzipped at level 9.
// False, with the reason, when the document cannot be written.
bool CompressedDocumentBytes(const document::COB& cob, std::string& bytes, std::string& error);

// Writes the compressed copy to path, replacing it whole or not at all; shows
// the failure and answers false. The document's state is left alone.
bool SaveCompressedCopy(const document::COB& cob, const QString& path);

} // namespace editor
