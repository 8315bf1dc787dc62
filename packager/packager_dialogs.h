#pragma once

#include "platform/file_dialog.h"

#include <string>

namespace packager {

// The four file dialogs of the builder's window.
platform::FileDialogRequest OpenRequest();
platform::FileDialogRequest SaveDefinitionAsRequest();
// Proposes the given name; the start filter follows its ending.
platform::FileDialogRequest BuildRequest(const std::string& proposedName);
platform::FileDialogRequest AddFileRequest();

} // namespace packager
