#pragma once

#include <optional>
#include <vector>

namespace frambly {

// Shift states as the platform's bit set.
inline constexpr int kShiftNone = 0;
inline constexpr int kShiftShift = 1;
inline constexpr int kShiftCtrl = 2;
inline constexpr int kShiftAlt = 4;

// The focus, the selection flags and the anchor of Shift ranges over the images
// of the grid. The anchor always names an image while there are any, and no
// image is focused or selected when there are none.
class ImageSelection {
public:
    int Count() const { return int(selected_.size()); }
    int Focused() const { return focused_; }
    int Anchor() const { return anchor_; }
    bool IsSelected(int index) const { return index >= 0 && index < Count() && selected_[index]; }
    int CountSelected() const;
    // The lowest selected index, or -1.
    int FirstSelected() const;
    std::vector<int> SelectedIndices() const;

    // One flag per image; bClear clears every flag, else the existing flags
    // stay (new ones unselected). A focus past the last image moves onto it.
    void Resize(int count, bool bClear);
    // Nothing focused or selected, the anchor back at the first image.
    void Reset(int count);

    // Focuses an image and applies the rule of the shift state: none selects
    // only it, Ctrl alone toggles it, Shift alone selects the range from the
    // anchor; any other state only moves the focus.
    void Select(int index, int shift);
    // Focuses an image without touching a flag.
    void Focus(int index);
    void SetSelected(int index, bool selected);
    void SelectAll();
    void ToggleFocused();

    // Drops an image's flag; the flags behind it move down by one. The focus
    // stays where it was (the caller moves it when it has passed the last
    // image), unless no image is left.
    void Remove(int index);
    // An image moved from one index to another: the moved image is focused and
    // selected at its new place; the other flags stay at their indices.
    void ApplyMove(int from, int to);

private:
    void KeepInsideImages();

    int focused_ = -1;
    int anchor_ = 0;
    std::vector<bool> selected_;
};

// The keys that move the focus in the grid.
enum class NavigationKey { Home, End, PageUp, PageDown, Left, Right, Up, Down };

// The image a key moves the focus to, or nothing when the key does nothing
// there (an empty grid, Left on the first image, Right on the last).
std::optional<int> FocusAfterKey(NavigationKey key, int focused, int count, int columns, int page);

} // namespace frambly
