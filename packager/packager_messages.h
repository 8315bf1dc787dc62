#pragma once

#include "platform/message_box.h"

#include <string>

namespace packager {

inline constexpr const char* kProgramTitle = "Parcelon";

// Every box of the builder's window carries its title and no icon unless one is named.
platform::MessageAnswer Say(const std::string& text, platform::MessageButtons buttons = platform::MessageButtons::OK,
                            platform::MessageIcon icon = platform::MessageIcon::None);

} // namespace packager
