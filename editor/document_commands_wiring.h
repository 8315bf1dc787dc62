#pragma once

#include "editor/document_commands/document_commands.h"

#include <memory>

namespace editor {

class frmZephyd;

// The document commands of the main window, working on its document and its
// view, with the view's buttons and list double-clicks connected to them.
// Called once the view is built; controls the view does not have stay unconnected.
// The picture's drop events go to AcceptsPictureDrop and DropPicture.
std::unique_ptr<DocumentCommands> ConnectDocumentCommands(frmZephyd& window);

} // namespace editor
