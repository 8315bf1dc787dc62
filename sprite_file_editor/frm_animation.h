#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>

class QTimer;

namespace media {
class Bitmap;
class Sprite;
}

namespace frambly {

class AnimationPicture;

// The preview "Animation": shows the frames of a step string one after the
// other, every 100 ms, looping until Esc or the close box ends it.
class frmAnimation : public QDialog {
    Q_OBJECT
public:
    frmAnimation(const media::Sprite& sprite, QWidget* owner);
    ~frmAnimation() override;

    // Plays the steps from the base (a 0-based image index) in a modal
    // window; returns when the preview is closed. The caller has checked
    // every step against the images.
    void Display(int32_t nBase, const std::string& sSequence, const int32_t& eAnimType);

    // Display without the modal loop, the next frame at once, and the image
    // number shown (0 before the first frame): for the window's tests.
    void Start(int32_t nBase, const std::string& sSequence, int32_t eAnimType);
    void ShowNextFrame();
    int32_t ShownImageNumber() const;
    const QTimer& FrameTimer() const { return *ctlTimer_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SizeToFrames();
    int CaptionRoom() const;
    std::shared_ptr<media::Bitmap> ImageOfStep(int32_t step) const;

    const media::Sprite& sprite_;
    QTimer* ctlTimer_ = nullptr;
    AnimationPicture* picSprite_ = nullptr;
    int32_t nBase_ = 0;
    std::string sSequence_;
    int32_t eAnimType_ = 0;
    size_t position_ = 0; // 0-based: the next step's first character
};

} // namespace frambly
