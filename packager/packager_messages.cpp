/*
 * Shows each message box of the builder under the program title, passing the buttons and icon
 * through.
 */
#include "packager_messages.h"

namespace packager {

platform::MessageAnswer Say(const std::string& text, platform::MessageButtons buttons, platform::MessageIcon icon)
{
    return platform::ShowMessageBox(text, kProgramTitle, icon, buttons);
}

} // namespace packager
