/*
 * Brings the script editor's formatting settings within what its options offer: the tab size into
 * its range, the font size to the nearest listed size, and a blank font name back to the default.
 */
#include "script_editor_limits.h"

#include <algorithm>
#include <cstdlib>

namespace scripting {

const QList<int16_t>& ScriptEditorFontSizes()
{
    static const QList<int16_t> sizes{8, 9, 10, 11, 12, 14, 16, 18, 24};
    return sizes;
}

void ClampScriptEditorFormatting(ScriptEditorSettings& settings)
{
    settings.ScriptEditorTabSize =
        static_cast<int16_t>(std::clamp<int>(settings.ScriptEditorTabSize, MinimumTabSize, MaximumTabSize));
    const QList<int16_t>& sizes = ScriptEditorFontSizes();
    const int wanted = settings.ScriptEditorFontSize;
    // On a tie, min_element keeps the earlier, smaller size, so 13 becomes 12 rather than 14; 20
    // becomes 18.
    settings.ScriptEditorFontSize = *std::min_element(sizes.begin(), sizes.end(), [wanted](int a, int b) {
        return std::abs(a - wanted) < std::abs(b - wanted);
    });
    if (settings.ScriptEditorFontName.trimmed().isEmpty())
        settings.ScriptEditorFontName = ScriptEditorSettings{}.ScriptEditorFontName;
}

} // namespace scripting
