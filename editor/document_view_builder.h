#pragma once

#include "document_view.h"

#include <QSize>

class QWidget;

namespace editor {

// Places the document view's controls in container, at the window's twips
// positions scaled to the desktop font, and gives back the size the
// container needs.
QSize BuildDocumentView(QWidget* container, DocumentView& view);

} // namespace editor
