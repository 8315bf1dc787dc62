/*
 * Plays a step string as a looping preview of a sprite's images. Start stores the base, the steps
 * and their kind, and sizes the picture to the largest frame with the window around it. It then
 * centres the window over its owner and starts the 100 ms timer. Each tick calls ShowNextFrame,
 * which cuts the next step from the string and shows image base + step + 1. Display runs Start
 * inside the modal loop, and Esc, the close box and the return from Display each stop the timer.
 */
#include "frm_animation.h"

#include "animation_picture.h"
#include "animation_steps.h"
#include "core/media/sprite.h"
#include "core/ui_common/detach_from_children.h"
#include "core/ui_common/fixed_dialog.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace frambly {
namespace {

constexpr int kFrameInterval = 100;
// The first size, laid out in twips at 15 a pixel: 3495 square, the picture
// 3255 square at 120, 120.
constexpr int kPictureMargin = 120 / 15;
// In pixels the margin is 8, the first picture 217 square and the first window 233 square.
constexpr int kFirstPictureSide = 3255 / 15;
constexpr int kFirstWindowSide = 3495 / 15;

} // namespace

frmAnimation::frmAnimation(const media::Sprite& sprite, QWidget* owner) : QDialog(owner), sprite_(sprite)
{
    setObjectName(QStringLiteral("frmAnimation"));
    setWindowTitle(QStringLiteral("Animation"));
    setWindowFlags(ui_common::FixedBorderFlags());
    picSprite_ = new AnimationPicture(this);
    picSprite_->setGeometry(kPictureMargin, kPictureMargin, kFirstPictureSide, kFirstPictureSide);
    setFixedSize(kFirstWindowSide, kFirstWindowSide);
    ctlTimer_ = new QTimer(this);
    ctlTimer_->setInterval(kFrameInterval);
    connect(ctlTimer_, &QTimer::timeout, this, &frmAnimation::ShowNextFrame);
}

frmAnimation::~frmAnimation()
{
    ui_common::DetachFromChildren(*this);
}

void frmAnimation::Display(int32_t nBase, const std::string& sSequence, const int32_t& eAnimType)
{
    Start(nBase, sSequence, eAnimType);
    exec();
    // Stopped once the modal loop returns, so no frame is shown after the window has gone.
    ctlTimer_->stop();
}

void frmAnimation::Start(int32_t nBase, const std::string& sSequence, int32_t eAnimType)
{
    nBase_ = nBase;
    sSequence_ = sSequence;
    eAnimType_ = eAnimType;
    position_ = 0;
    SizeToFrames();
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    ctlTimer_->start();
}

std::shared_ptr<media::Bitmap> frmAnimation::ImageOfStep(int32_t step) const
{
    // The base is 0-based and the images are 1-based: base 10 with step 2 gives image 13.
    return sprite_.SpriteImages(nBase_ + step + 1);
}

void frmAnimation::SizeToFrames()
{
    int width = 0;
    int height = 0;
    // A string that does not parse gives no steps, which leaves a 0 x 0 picture and a window made
    // of margins and caption room; steps without an image are skipped.
    for (const int32_t step : ParseAnimationSteps(sSequence_, eAnimType_).value_or(std::vector<int32_t>{})) {
        if (const auto image = ImageOfStep(step)) {
            width = std::max<int>(width, image->Width());
            height = std::max<int>(height, image->Height());
        }
    }
    picSprite_->resize(width, height);
    setFixedSize(std::max(width + 2 * kPictureMargin, CaptionRoom()), height + 2 * kPictureMargin);
}

// Narrow frames leave too little of the title bar for the caption: a window
// manager draws it in bold beside its window icon and up to four buttons. The
// window is never narrower than it first opens.
int frmAnimation::CaptionRoom() const
{
    QFont bold = font();
    bold.setBold(true);
    const int buttons = 6 * style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    return std::max(kFirstWindowSide, QFontMetrics(bold).horizontalAdvance(windowTitle()) + buttons);
}

void frmAnimation::ShowNextFrame()
{
    if (sSequence_.empty())
        return;
    // A creature step is three characters and any other step is one, so a six-character creature
    // string shows characters 0–2, then 3–5, then wraps to 0. Each chunk is parsed with the
    // creature rules either way; a chunk that does not parse shows nothing for that tick, but the
    // position still moves on.
    const size_t width = eAnimType_ == kAnimationCreature ? 3 : 1;
    const std::string text = sSequence_.substr(position_, width);
    position_ += width;
    if (position_ >= sSequence_.size())
        position_ = 0;
    const auto step = ParseAnimationSteps(text, kAnimationCreature);
    if (!step || step->empty())
        return;
    const int32_t number = nBase_ + step->front() + 1;
    picSprite_->ShowImage(sprite_.SpriteImages(number), number);
}

int32_t frmAnimation::ShownImageNumber() const { return picSprite_->ImageNumber(); }

void frmAnimation::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc with a modifier is swallowed without closing; accepting it keeps QDialog's own Esc
        // handling from running.
        if (event->modifiers() == Qt::NoModifier)
            close();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAnimation::closeEvent(QCloseEvent* event)
{
    ctlTimer_->stop();
    QDialog::closeEvent(event);
}

} // namespace frambly
