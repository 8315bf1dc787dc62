/*
 * Builds the About box: an icon column beside a column with the title, notice, home page address
 * and disclaimer, over a separator and an OK row. The icon's PictureBox reports pointer positions
 * and clicks. picIcon_Click tests each click point against the next of five targets with IsHit,
 * and after the fifth hit it picks a slide picture with the random source. SwapPicture hands two
 * boxes to one QVariantAnimation. Its values drive ShowSlideProgress and its end runs FinishSlide.
 * Clicks are ignored while it runs, so outgoing_ and incoming_ change only between slides.
 */
#include "frm_about.h"

#include "about_pictures.h"
#include "detach_from_children.h"
#include "fixed_dialog.h"
#include "home_page.h"
#include "picture_box.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVariantAnimation>

#include <algorithm>
#include <random>

namespace ui_common {

namespace {

// Where the pictures rest, from the dialog's left edge; they slide out past it.
constexpr int kPictureLeft = 8;
// The text column begins right of the widest picture.
constexpr int kTextLeft = 88;
// Margin unit; the right and bottom outer margins add 4 to it, and the top adds half of it.
constexpr int kMargin = 8;

// One target of the icon's click sequence: a centre in the icon's pixels and the largest squared
// distance from it that still counts as a hit.
struct Target {
    int x;
    int y;
    int limit;
};

// Indexed by sequence step; a limit of 25 takes a press up to 5 pixels from the centre, so (17,
// 29) hits the first target, as 9 + 16 = 25.
constexpr Target kTargets[] = {{14, 25, 25}, {24, 18, 25}, {38, 18, 25}, {48, 25, 25}, {31, 40, 175}};
// Index of the last target; a hit on it completes the sequence.
constexpr int kLastStep = 4;

const char* const kDisclaimer =
    "Disclaimer: The authors of this program accept no responsibility for any damage, loss of data, or any "
    "and all other losses or damages incurred by the use of, or failure to use correctly, this program. The "
    "authors accept no responsibility for the contents, integrity, or all other aspects of individual files "
    "read or written by the program. The authors reserve the right to revise this disclaimer at any time.";

const char* const kLegalNotice = "Copyright \xc2\xa9 2026 The Drovane authors";

// The engine is held by a shared pointer, so every copy of the returned source draws from one
// sequence, seeded by the current milliseconds.
frmAbout::RandomSource ClockSeededRandom()
{
    auto engine = std::make_shared<std::mt19937>(static_cast<std::mt19937::result_type>(
        QDateTime::currentMSecsSinceEpoch()));
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

// Creates a child label of parent under the given object name.
QLabel* NewLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// An empty random source falls back to the clock-seeded one; the controls are built before the
// layout that places them.
frmAbout::frmAbout(const QString& programTitle, const ProgramVersion& version, QWidget* owner,
                   RandomSource random)
    : QDialog(owner, FixedBorderFlags()),
      random_(random ? std::move(random) : ClockSeededRandom())
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + programTitle);
    BuildControls(programTitle, version);
    BuildLayout();

    // One run moves the value from 0 to 1 over kSlideMilliseconds; each value moves the pictures
    // and the end puts them in place.
    slide_ = new QVariantAnimation(this);
    slide_->setStartValue(0.0);
    slide_->setEndValue(1.0);
    slide_->setDuration(kSlideMilliseconds);
    connect(slide_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { ShowSlideProgress(value.toDouble()); });
    connect(slide_, &QVariantAnimation::finished, this, &frmAbout::FinishSlide);
}

frmAbout::~frmAbout()
{
    ui_common::DetachFromChildren(*this);
}

// Minor versions of three digits stay unpadded, so version 2.123 gives the title followed by "
// v2.123".
QString frmAbout::TitleText(const QString& programTitle, const ProgramVersion& version)
{
    return programTitle + QStringLiteral(" v") + VersionText(version);
}

// A step outside 0..kLastStep never hits; otherwise the squared distance from the target's centre
// is compared with its limit.
bool frmAbout::IsHit(int step, QPoint position)
{
    if (step < 0 || step > kLastStep)
        return false;
    const Target& target = kTargets[step];
    const int dx = position.x() - target.x;
    const int dy = position.y() - target.y;
    return dx * dx + dy * dy <= target.limit;
}

bool frmAbout::IsSliding() const
{
    return slide_->state() == QAbstractAnimation::Running;
}

// The icon while it is visible, otherwise the first slide picture not hidden; nullptr when every
// box is hidden.
const PictureBox* frmAbout::ShownPicture() const
{
    if (!picIcon_->isHidden())
        return picIcon_;
    for (const PictureBox* picture : slidePictures_) {
        if (!picture->isHidden())
            return picture;
    }
    return nullptr;
}

void frmAbout::BuildControls(const QString& programTitle, const ProgramVersion& version)
{
    // All four pictures are children of one frame at the same spot, so whichever is shown takes
    // the icon's place; only the icon starts visible.
    picFrame_ = new QWidget(this);
    picIcon_ = new PictureBox(DrawProgramIcon(), picFrame_);
    picIcon_->setObjectName(QStringLiteral("picIcon"));
    const char* const names[] = {"picBoth", "picUlvarth", "picPemblis"};
    const QPixmap pictures[] = {DrawBothPicture(), DrawUlvarthPicture(), DrawPemblisPicture()};
    int tallest = picIcon_->height();
    // A slide picture's click slides the icon back; the frame is made as tall as the tallest
    // picture so that none is cut off.
    for (std::size_t i = 0; i < slidePictures_.size(); ++i) {
        auto* picture = new PictureBox(pictures[i], picFrame_);
        picture->setObjectName(QString::fromLatin1(names[i]));
        picture->hide();
        connect(picture, &PictureBox::clicked, this, [this, picture] { SlidePicture_Click(picture); });
        slidePictures_[i] = picture;
        tallest = std::max(tallest, picture->height());
    }
    for (PictureBox* picture : {picIcon_, slidePictures_[0], slidePictures_[1], slidePictures_[2]})
        picture->move(kPictureLeft, 0);
    picFrame_->setFixedSize(kTextLeft, tallest);
    // PictureBox reports the press point and any move after it before the click, so picIcon_Click
    // tests the last point reported before the release.
    connect(picIcon_, &PictureBox::pointerMoved, this, [this](QPoint position) { lastPointer_ = position; });
    connect(picIcon_, &PictureBox::clicked, this, &frmAbout::picIcon_Click);

    lblTitle_ = NewLabel(QStringLiteral("lblTitle"), TitleText(programTitle, version), this);
    QFont titleFont = lblTitle_->font();
    titleFont.setBold(true);
    lblTitle_->setFont(titleFont);
    lblCopyright_ = NewLabel(QStringLiteral("lblCopyright"), QString::fromUtf8(kLegalNotice), this);
    lblContact_ = NewLabel(QStringLiteral("lblContact"), QStringLiteral("Visit the Zephyd homepage at:"), this);

    // The address is drawn as a link, blue and underlined; the dialog's event filter, not the
    // label, opens it.
    lblHomepage_ = NewLabel(QStringLiteral("lblHomepage"), HomePageAddress(), this);
    QPalette linkColour = lblHomepage_->palette();
    linkColour.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblHomepage_->setPalette(linkColour);
    QFont linkFont = lblHomepage_->font();
    linkFont.setUnderline(true);
    lblHomepage_->setFont(linkFont);
    lblHomepage_->setToolTip(QStringLiteral("Click here to go to the Zephyd homepage"));
    lblHomepage_->setCursor(Qt::PointingHandCursor);
    lblHomepage_->installEventFilter(this);

    lblDisclaimer_ = NewLabel(QStringLiteral("lblDisclaimer"), QString::fromUtf8(kDisclaimer), this);
    lblDisclaimer_->setWordWrap(true);
    lblWarning_ = NewLabel(QStringLiteral("lblWarning"), QString(), this);
    lblWarning_->setWordWrap(true);

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdOK_->setAutoDefault(true);
    // OK is the default button, so Enter accepts and closes the box.
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAbout::BuildLayout()
{
    // The text column is as wide as about fifty average characters of the font in use.
    const int textWidth = std::max(257, fontMetrics().averageCharWidth() * 50);
    // An average character width of 6 gives 300 pixels, and 257 is the least; the warning label is
    // left out and takes what the bottom row leaves beside OK.
    for (QLabel* label : {lblTitle_, lblCopyright_, lblContact_, lblHomepage_, lblDisclaimer_})
        label->setFixedWidth(textWidth);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(lblTitle_);
    text->addWidget(lblCopyright_);
    text->addSpacing(10);
    text->addWidget(lblContact_);
    text->addWidget(lblHomepage_, 0, Qt::AlignLeft);
    text->addSpacing(10);
    text->addWidget(lblDisclaimer_);

    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(picFrame_, 0, Qt::AlignTop);
    top->addLayout(text);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Line1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto* bottom = new QHBoxLayout;
    // Together with the lower row's margin of kPictureLeft, this starts the warning 2 * kMargin
    // from the dialog's left edge.
    bottom->setContentsMargins(2 * kMargin - kPictureLeft, 0, 0, 0);
    bottom->addWidget(lblWarning_, 1);
    bottom->addWidget(cmdOK_, 0, Qt::AlignBottom);
    cmdOK_->setMinimumWidth(84);

    auto* outer = new QVBoxLayout(this);
    // No left margin: the picture frame holds the kPictureLeft gap itself, and the rows below get
    // it from their own layouts.
    outer->setContentsMargins(0, kMargin + kMargin / 2, kMargin + 4, kMargin + 4);
    outer->setSpacing(12);
    outer->addLayout(top);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(kPictureLeft, 0, 0, 0);
    line->addWidget(separator);
    outer->addLayout(line);
    auto* lower = new QHBoxLayout;
    lower->setContentsMargins(kPictureLeft, 0, 0, 0);
    lower->addLayout(bottom);
    outer->addLayout(lower);
    // The dialog is held at the size its layout asks for, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // A click is a press and a release over the address; the label keeps the
    // mouse after the press, so a release that ends off it arrives here too.
    if (watched == lblHomepage_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Only a release inside the label opens the page; either way the release is consumed, so
        // the label does not handle it.
        if (lblHomepage_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            OpenHomePage();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::picIcon_Click()
{
    // Clicks during a slide neither advance nor reset the sequence.
    if (IsSliding())
        return;
    // A miss anywhere restarts at the first target; a hit on targets 0 to 3 only advances the
    // step.
    if (!IsHit(step_, lastPointer_)) {
        step_ = 0;
        return;
    }
    if (step_ < kLastStep) {
        ++step_;
        return;
    }
    step_ = 0;
    // A value in [0, 1) maps to 1, 2 or 3: 0.5 gives 2.5, then 2, and slidePictures_[1]; the clamp
    // keeps a value of 1 or more from indexing past the array.
    const int n = std::clamp(static_cast<int>(random_() * 3 + 1), 1, 3);
    SwapPicture(picIcon_, slidePictures_[static_cast<std::size_t>(n - 1)]);
}

void frmAbout::SlidePicture_Click(PictureBox* picture)
{
    // The clicked picture is the one shown, so it slides out and the icon slides back in.
    if (!IsSliding())
        SwapPicture(picture, picIcon_);
}

void frmAbout::SwapPicture(PictureBox* outgoing, PictureBox* incoming)
{
    // The pair stays set until FinishSlide clears it.
    outgoing_ = outgoing;
    incoming_ = incoming;
    slide_->start();
}

// The first half slides the outgoing picture out to the left, the second the
// incoming one in from there to its place.
void frmAbout::ShowSlideProgress(double progress)
{
    // Once FinishSlide has cleared the pair, a late value change does nothing.
    if (outgoing_ == nullptr || incoming_ == nullptr)
        return;
    if (progress < 0.5) {
        const double part = progress * 2;
        // A 64-pixel picture at progress 0.25 has part 0.5 and left 8 - 72 * 0.5 = -28; at 0.5 it
        // is wholly left of the frame.
        const int left = kPictureLeft - static_cast<int>((kPictureLeft + outgoing_->width()) * part);
        outgoing_->move(left, 0);
        return;
    }
    // The first value past the half swaps visibility once; later values find the outgoing picture
    // hidden already.
    if (!outgoing_->isHidden()) {
        outgoing_->hide();
        incoming_->show();
    }
    const double part = (progress - 0.5) * 2;
    // The incoming picture moves from -width at progress 0.5 to kPictureLeft at 1.
    const int left = -incoming_->width() + static_cast<int>((kPictureLeft + incoming_->width()) * part);
    incoming_->move(left, 0);
}

void frmAbout::FinishSlide()
{
    // Both ends are set exactly, whatever the last value was: the outgoing picture rests hidden in
    // its place, ready to slide in again.
    outgoing_->hide();
    outgoing_->move(kPictureLeft, 0);
    incoming_->move(kPictureLeft, 0);
    incoming_->show();
    outgoing_ = incoming_ = nullptr;
    emit slideFinished();
}

} // namespace ui_common
