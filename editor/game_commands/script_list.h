#pragma once

namespace editor {

// The three script lists of the document view.
enum class ScriptList { Install, Object, Remover };

} // namespace editor
