/*
 * Builds the sprite editor's animation panel inside the main window's animation frame and keeps
 * its base index and kind in step with the two text boxes. The base comes from the base box when
 * it loses focus, from the first selected image, or from the first thumbnail clicked while Choose
 * is down. Steps come from typing, from the selection, or from later clicks. The view's
 * imageChosen signal feeds ImageChosen and its viewReset signal clears the panel; Play checks
 * everything against the current sprite's image count before opening the preview.
 */
#include "animation_panel.h"

#include "animation_steps.h"
#include "core/ui_common/detach_from_children.h"
#include "frm_animation.h"
#include "frm_frambly.h"
#include "sprite_picture.h"
#include "sprite_view.h"

#include "core/ui_common/text_box_routines.h"
#include "platform/message_box.h"
#include "platform/qt/text_codec.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <algorithm>

namespace frambly {
namespace {

void Say(const std::string& text)
{
    platform::ShowMessageBox(text, "Frambly", platform::MessageIcon::Exclamation);
}

const char* StepTooFarText(int32_t animType)
{
    return animType == kAnimationCreature ? kCreatureStepTooFar : kObjectStepTooFar;
}

// The step box asks for the width of the longest step string, so that the
// window's first size shows one whole; it still shrinks with a narrower window.
class StepsBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    QSize sizeHint() const override
    {
        // The base hint supplies the height and the smallest width allowed.
        const QSize some = QLineEdit::sizeHint();
        const QFontMetrics metrics = fontMetrics();
        // Measuring with the widest of the ten digits lets any digit string of the maximum length
        // fit.
        int digit = 0;
        for (char c = '0'; c <= '9'; ++c)
            digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(c)));
        // As QLineEdit measures its text: a margin of 2 on each side, the
        // text margins, and one pixel for the cursor after the last character.
        const QMargins margins = textMargins();
        const int text = digit * kLongestAnimationSequence + 2 * 2 + margins.left() + margins.right() + 1;
        QStyleOptionFrame option;
        initStyleOption(&option);
        // The style adds its frame around the text width, in the same way as QLineEdit's own hint.
        const QSize whole = style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, some.height()), this);
        return {std::max(some.width(), whole.width()), some.height()};
    }
};

} // namespace

AnimationPanel::AnimationPanel(frmFrambly& window) : QWidget(window.AnimationFrame()), window_(window)
{
    setObjectName(QStringLiteral("AnimationPanel"));
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    // The ampersands give Alt shortcuts, and setBuddy passes each label's shortcut on to its box.
    auto* lblAnimBase = named(new QLabel(QStringLiteral("&Base:"), this), "lblAnimBase");
    txtAnimBase_ = named(new QLineEdit(this), "txtAnimBase");
    lblAnimBase->setBuddy(txtAnimBase_);
    auto* lblAnimSequence = named(new QLabel(QStringLiteral("&Anim:"), this), "lblAnimSequence");
    txtAnimSequence_ = named(new StepsBox(this), "txtAnimSequence");
    txtAnimSequence_->setMaxLength(kLongestAnimationSequence);
    ui_common::InstallNumericKeyFilter(txtAnimSequence_);
    lblAnimSequence->setBuddy(txtAnimSequence_);
    cmdAnimClear_ = named(new QPushButton(QStringLiteral("C&lear"), this), "cmdAnimClear");
    cmdAnimType_ = named(new QPushButton(QStringLiteral("&Object"), this), "cmdAnimType");
    // The button is sized for the longer caption, Creature, so it keeps its width when the kind is
    // toggled.
    cmdAnimType_->setMinimumWidth(cmdAnimType_->fontMetrics().horizontalAdvance(QStringLiteral("Creature")) + 24);
    chkAnimChooseSequence_ = named(new QPushButton(QStringLiteral("Choose"), this), "chkAnimChooseSequence");
    chkAnimChooseSequence_->setCheckable(true);
    chkAnimChooseSequence_->setToolTip(QStringLiteral("Choose the base and the steps by clicking images"));
    cmdAnimPlay_ = named(new QPushButton(QStringLiteral("Play"), this), "cmdAnimPlay");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(lblAnimBase, 0, 0);
    grid->addWidget(txtAnimBase_, 0, 1);
    grid->addWidget(cmdAnimClear_, 0, 2);
    grid->addWidget(cmdAnimType_, 0, 3);
    grid->addWidget(lblAnimSequence, 1, 0);
    grid->addWidget(txtAnimSequence_, 1, 1);
    grid->addWidget(chkAnimChooseSequence_, 1, 2);
    grid->addWidget(cmdAnimPlay_, 1, 3);
    grid->setColumnStretch(1, 1);
    // The panel fills the frame through a layout set on that frame.
    auto* frame = new QVBoxLayout(window.AnimationFrame());
    frame->addWidget(this);

    // The base is read only when its box loses focus, which eventFilter reports.
    txtAnimBase_->installEventFilter(this);
    connect(cmdAnimClear_, &QPushButton::clicked, this, &AnimationPanel::cmdAnimClear_Click);
    connect(cmdAnimType_, &QPushButton::clicked, this, &AnimationPanel::cmdAnimType_Click);
    connect(chkAnimChooseSequence_, &QPushButton::clicked, this, &AnimationPanel::chkAnimChooseSequence_Click);
    connect(cmdAnimPlay_, &QPushButton::clicked, this, &AnimationPanel::cmdAnimPlay_Click);
    connect(window.View(), &SpriteView::imageChosen, this, &AnimationPanel::ImageChosen);
    // A reset view clears the base and the steps in the same way as Clear.
    connect(window.View(), &SpriteView::viewReset, this, &AnimationPanel::cmdAnimClear_Click);
}

AnimationPanel::~AnimationPanel()
{
    ui_common::DetachFromChildren(*this);
}

bool AnimationPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtAnimBase_ && event->type() == QEvent::FocusOut)
        txtAnimBase_LostFocus();
    // The event is passed on, so the box still handles its own focus change.
    return QWidget::eventFilter(watched, event);
}

void AnimationPanel::cmdAnimType_Click()
{
    // Switches between the two kinds; steps already in the box are left as they are.
    AnimType_ = AnimType_ == kAnimationCreature ? kAnimationObject : kAnimationCreature;
    cmdAnimType_->setText(AnimType_ == kAnimationCreature ? QStringLiteral("&Creature") : QStringLiteral("&Object"));
}

void AnimationPanel::cmdAnimClear_Click()
{
    // -1 is the no-base value that ImageChosen and CheckAnimation test for.
    AnimBase_ = -1;
    txtAnimBase_->clear();
    txtAnimSequence_->clear();
}

void AnimationPanel::txtAnimBase_LostFocus()
{
    // The trimmed text is written back so the box shows what was parsed. Text that is not a number
    // leaves the base at -1, and a negative result also counts as no base.
    txtAnimBase_->setText(txtAnimBase_->text().trimmed());
    AnimBase_ = ParseAnimationBase(platform::ToUtf8(txtAnimBase_->text()));
}

void AnimationPanel::ReleaseChooseButton()
{
    // setChecked does not emit clicked, so the handler is called directly to enable Play and the
    // kind button again.
    chkAnimChooseSequence_->setChecked(false);
    chkAnimChooseSequence_Click();
}

void AnimationPanel::chkAnimChooseSequence_Click()
{
    if (!chkAnimChooseSequence_->isChecked()) {
        cmdAnimPlay_->setEnabled(true);
        cmdAnimType_->setEnabled(true);
        txtAnimSequence_->setFocus();
        return;
    }
    // While Choose is down the kind cannot change, so every step added has the same width.
    cmdAnimPlay_->setEnabled(false);
    cmdAnimType_->setEnabled(false);
    const std::vector<int> selected = window_.View()->Selection().SelectedIndices();
    if (!selected.empty()) {
        const auto steps = AnimationStepsFromSelection(selected, AnimType_);
        if (!steps) {
            Say(StepTooFarText(AnimType_));
            ReleaseChooseButton();
            return;
        }
        // The first selected index becomes the base, and each selected image becomes one step from
        // it.
        AnimBase_ = selected.front();
        txtAnimBase_->setText(QString::number(AnimBase_));
        txtAnimSequence_->setText(platform::FromUtf8(*steps));
    }
    // Focus leaves the panel for the view's picture.
    window_.View()->Picture()->setFocus();
}

void AnimationPanel::ImageChosen(int index)
{
    if (!chkAnimChooseSequence_->isChecked())
        return;
    // The first thumbnail chosen with no base becomes the base and also adds step 0. In an object
    // animation, clicking 5 and then 7 gives base 5 and the steps 02.
    if (AnimBase_ < 0) {
        AnimBase_ = index;
        txtAnimBase_->setText(QString::number(index));
    }
    if (index < AnimBase_) {
        // An image before the base would be a negative step, so nothing is added.
        Say(kStepBeforeBase);
        return;
    }
    AppendStep(index - AnimBase_);
}

void AnimationPanel::AppendStep(int32_t distance)
{
    const auto step = AnimationStepText(distance, AnimType_);
    if (!step) {
        Say(StepTooFarText(AnimType_));
        return;
    }
    // The box's maximum length of kLongestAnimationSequence cuts off any text beyond it.
    txtAnimSequence_->setText(txtAnimSequence_->text() + platform::FromUtf8(*step));
}

void AnimationPanel::cmdAnimPlay_Click()
{
    const std::string sequence = platform::ToUtf8(txtAnimSequence_->text());
    const media::Sprite& sprite = window_.Document().CurrentSprite;
    // The check uses the current sprite's image count, so every step must name an image in the
    // file.
    const AnimationProblem problem = CheckAnimation(AnimBase_, sequence, AnimType_, sprite.NumberOfSpritesInFile());
    if (problem != AnimationProblem::None) {
        Say(AnimationProblemText(problem));
        return;
    }
    // The preview is a local window, parented to the main window and shown with the checked base,
    // steps and kind.
    frmAnimation preview(sprite, &window_);
    preview.Display(AnimBase_, sequence, AnimType_);
}

} // namespace frambly
