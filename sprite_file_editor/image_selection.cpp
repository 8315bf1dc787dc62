/*
 * Keeps one selection flag per grid image, plus a focus and a Shift anchor, and works out where
 * navigation keys move the focus. Resize and Remove, and Reset through Resize, end in
 * KeepInsideImages, which pulls the anchor back onto an image or clears the focus and anchor when
 * no images are left.
 */
#include "image_selection.h"

#include <algorithm>

namespace frambly {

int ImageSelection::CountSelected() const
{
    return int(std::count(selected_.begin(), selected_.end(), true));
}

int ImageSelection::FirstSelected() const
{
    const auto found = std::find(selected_.begin(), selected_.end(), true);
    return found == selected_.end() ? -1 : int(found - selected_.begin());
}

std::vector<int> ImageSelection::SelectedIndices() const
{
    std::vector<int> indices;
    for (int i = 0; i < Count(); ++i)
        if (selected_[i])
            indices.push_back(i);
    return indices;
}

void ImageSelection::Resize(int count, bool bClear)
{
    // A negative count is taken as 0. After shrinking, a focus past the end moves to the last
    // image, or to -1 when none remain.
    if (bClear)
        selected_.assign(std::max(0, count), false);
    else
        selected_.resize(std::max(0, count), false);
    KeepInsideImages();
    if (focused_ >= Count())
        focused_ = Count() - 1;
}

void ImageSelection::Reset(int count)
{
    focused_ = -1;
    anchor_ = 0;
    Resize(count, true);
}

void ImageSelection::Select(int index, int shift)
{
    if (index < 0 || index >= Count())
        return;
    focused_ = index;
    if (shift == kShiftNone) {
        std::fill(selected_.begin(), selected_.end(), false);
        selected_[index] = true;
        anchor_ = index;
    } else if (shift == kShiftCtrl) {
        selected_[index] = !selected_[index];
        anchor_ = index;
    } else if (shift == kShiftShift) {
        // Shift leaves the anchor where it was, so repeated Shift clicks stretch from the same
        // image. Example: anchor 2 and index 5 select 2 to 5 and clear the rest.
        const int low = std::min(anchor_, index);
        const int high = std::max(anchor_, index);
        for (int i = 0; i < Count(); ++i)
            selected_[i] = i >= low && i <= high;
    }
}

void ImageSelection::Focus(int index)
{
    if (index >= 0 && index < Count())
        focused_ = index;
}

void ImageSelection::SetSelected(int index, bool selected)
{
    if (index >= 0 && index < Count())
        selected_[index] = selected;
}

void ImageSelection::SelectAll()
{
    std::fill(selected_.begin(), selected_.end(), true);
}

void ImageSelection::ToggleFocused()
{
    if (focused_ >= 0 && focused_ < Count())
        selected_[focused_] = !selected_[focused_];
}

void ImageSelection::Remove(int index)
{
    if (index < 0 || index >= Count())
        return;
    selected_.erase(selected_.begin() + index);
    KeepInsideImages();
}

void ImageSelection::ApplyMove(int from, int to)
{
    SetSelected(from, false);
    SetSelected(to, true);
    Focus(to);
}

void ImageSelection::KeepInsideImages()
{
    const int count = Count();
    if (count == 0) {
        focused_ = -1;
        anchor_ = 0;
        return;
    }
    // The clamp keeps the anchor on an image; e.g. 7 with 5 images becomes 4.
    anchor_ = std::clamp(anchor_, 0, count - 1);
}

std::optional<int> FocusAfterKey(NavigationKey key, int focused, int count, int columns, int page)
{
    if (count <= 0)
        return std::nullopt;
    const int last = count - 1;
    switch (key) {
    case NavigationKey::Home:
        return 0;
    case NavigationKey::End:
        return last;
    case NavigationKey::PageUp:
        // PageUp stops at 0 and PageDown at the last image; e.g. focus 3, page 10 and count 20
        // give 0 and 13.
        return focused - page > 0 ? focused - page : 0;
    case NavigationKey::PageDown:
        return focused < count - page ? focused + page : last;
    case NavigationKey::Left:
        if (focused > 0)
            return focused - 1;
        return std::nullopt;
    case NavigationKey::Right:
        if (focused < last)
            return focused + 1;
        return std::nullopt;
    case NavigationKey::Up:
        // Up on the first row goes to 0, and Down past the end goes to the last image. Example:
        // with 4 columns, Up from 2 gives 0, and Down from 9 of 11 gives 10.
        return focused < columns ? 0 : focused - columns;
    case NavigationKey::Down:
        return focused + columns > last ? last : focused + columns;
    }
    return std::nullopt;
}

} // namespace frambly
