#include "unreadable_settings.h"

namespace settings {

std::string UnreadableSettingsMessage(const std::string& programTitle, const std::string& reason)
{
    return programTitle + " could not read its settings (" + reason + ").\n\n" + programTitle +
           " starts with the default settings in place of those it could not read, and will not save its "
           "settings when it closes, so that the stored ones are kept.";
}

std::string UnsavedSettingsMessage(const std::string& programTitle, const std::string& reason)
{
    return programTitle + " could not save its settings (" + reason + ").";
}

} // namespace settings
