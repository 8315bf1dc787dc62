#pragma once

#include <QFont>
#include <QString>

#include <cstdint>

namespace scripting {

// The font family the script editor shows for the stored name: the installed
// family of that name (compared without regard to case), or the desktop's
// fixed-width font when no such family is installed. The stored name itself is
// left as it is, so that it is used again once the font is there.
QString ScriptEditorFontFamily(const QString& storedName);

// The script editor's font: that family at the stored size.
QFont ScriptEditorFont(const QString& storedName, int16_t pointSize);

} // namespace scripting
