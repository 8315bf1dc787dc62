#pragma once

#include <QString>

#include <functional>

class QUrl;

namespace platform {

// The help engine's two calls, on a desktop without it: the help file is handed
// to the desktop's handler for its type. A help file that is not there (or is
// not a plain file) gets a box that says so, and nothing is opened.

// The contents of the help file (the Help Topics window).
bool ShowHelpContents(const QString& helpFile);
// The index entry nearest to word. The desktop's handler opens the file; an
// HTML help file is opened at the anchor of that name.
bool ShowHelpForWord(const QString& helpFile, const QString& word);

// How a help file reaches the desktop; tests put in their own. Gives back the
// opener it replaces; an empty function restores the desktop's.
using HelpUrlOpener = std::function<bool(const QUrl& url)>;
HelpUrlOpener SetHelpUrlOpener(HelpUrlOpener opener);

} // namespace platform
