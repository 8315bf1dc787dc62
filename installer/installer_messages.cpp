/*
 * Shows each of the installer's boxes through the platform message box with the installer's title,
 * and puts a folder into a "%s" pattern.
 */
#include "installer_messages.h"

namespace installer {

platform::MessageAnswer ShowInstallerMessage(const std::string& text, platform::MessageIcon icon,
                                             platform::MessageButtons buttons)
{
    return platform::ShowMessageBox(text, kInstallerTitle, icon, buttons);
}

std::string WithFolder(const std::string& pattern, const std::string& folder)
{
    std::string text = pattern;
    // Only the first "%s" is replaced; a pattern without one comes back unchanged.
    const auto at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, folder);
    return text;
}

} // namespace installer
