#pragma once

#include "sprite_file_editor/frm_frambly.h"
#include "sprite_file_editor/sprite_picture.h"
#include "sprite_file_editor/sprite_view.h"

#include "file_dialog_answerer.h"
#include "message_recorder.h"
#include "window_child.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

void PrintTo(const QString& text, std::ostream* out);

namespace frambly_test {

using testsupport::ChildOf;

QString Q(const std::string& text);

// Turns the wheel over a control by whole notches (downward by default).
void TurnWheel(QWidget* target, int notches, QPoint delta = QPoint(0, -120));

// A sprite of the given type whose images are told apart by their widths
// 1, 2, 3, ... (each 3 pixels high, every pixel of image i the value i + 1).
media::Sprite NumberedSprite(int spriteType, int count);
// The sprite written into the sandbox; the path it was written to.
std::string SavedSprite(const std::string& name, int spriteType, int count);
// The widths minus one of the sprite's images, in order: which numbered image stands where.
std::vector<int> Order(const media::Sprite& sprite);

class FramblyWindow : public testing::Test {
protected:
    ~FramblyWindow() override;

    // Runs start-up with these arguments after the program's name.
    void Start(const QStringList& arguments = {});
    void StartWith(const std::string& path) { Start({QStringLiteral("-loads16"), Q(path)}); }

    frambly::SpriteView* View() { return window.View(); }
    frambly::SpritePicture* Picture() { return window.View()->Picture(); }
    const media::Sprite& Sprite() { return window.Document().CurrentSprite; }
    void Trigger(const char* menuItem);

    // A point inside image i's cell, at a fraction of its width.
    QPoint PointInCell(int index, double across = 0.25);
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void ClickImage(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Click(PointInCell(index), modifiers);
    }
    void Press(QPoint at);
    void MoveWithLeftButton(QPoint to);
    void Release(QPoint at);
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    std::vector<int> Selected() { return View()->Selection().SelectedIndices(); }

    platform::MessageRecorder boxes;
    platform::FileDialogAnswerer dialogs;
    frambly::frmFrambly window;
};

} // namespace frambly_test
