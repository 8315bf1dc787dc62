#pragma once

#include "document_view.h"

#include "scripting/game_link/game_installations.h"

class QAction;

namespace editor {

// The three layouts of the document view.
enum class ViewLayout { Creatures1, Creatures2WithAgent, Creatures2WithoutAgent };

// The window's items whose state follows the layout.
struct LayoutMenuItems {
    QAction* mnuFileImportCOS = nullptr;
    QAction* mnuFileExportCOS = nullptr;
    QAction* mnuToolsInjectCOB = nullptr;
    QAction* mnuToolsRemoveAgent = nullptr;
};

// Shows, hides, enables and captions the controls as the layout has them.
void ApplyLayout(const DocumentView& view, const LayoutMenuItems& items, ViewLayout layout,
                 const scripting::GameInstallations& games);

} // namespace editor
