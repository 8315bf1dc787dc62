#pragma once

#include "platform/message_box.h"

#include <string>

namespace installer {

inline constexpr const char* kInstallerTitle = "Deployra";

// Every box of the installer carries its title.
platform::MessageAnswer ShowInstallerMessage(const std::string& text, platform::MessageIcon icon,
                                             platform::MessageButtons buttons = platform::MessageButtons::OK);

// The folder text in place of "%s".
std::string WithFolder(const std::string& pattern, const std::string& folder);

} // namespace installer
