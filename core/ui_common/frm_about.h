#pragma once

#include "program_version.h"

#include <QDialog>
#include <QPoint>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QVariantAnimation;

namespace ui_common {

class PictureBox;

// The About box of the window programs, shown modally with the main window as
// owner. Its icon hides a click sequence that slides one of three pictures in;
// a click on that picture slides the icon back.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    // Gives numbers in [0, 1); the box seeds its own from the clock when none is given.
    using RandomSource = std::function<double()>;

    static constexpr int kSlideMilliseconds = 700;

    frmAbout(const QString& programTitle, const ProgramVersion& version, QWidget* owner = nullptr,
             RandomSource random = {});
    ~frmAbout() override;

    // "Zephyd v1.05".
    static QString TitleText(const QString& programTitle, const ProgramVersion& version);
    // Whether a click at position (in the icon's pixels) hits the target of a step of the sequence.
    static bool IsHit(int step, QPoint position);

    int SequenceStep() const { return step_; }
    bool IsSliding() const;
    // The picture box that is shown in the icon's place now.
    const PictureBox* ShownPicture() const;

signals:
    void slideFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls(const QString& programTitle, const ProgramVersion& version);
    void BuildLayout();
    void picIcon_Click();
    void SlidePicture_Click(PictureBox* picture);
    void SwapPicture(PictureBox* outgoing, PictureBox* incoming);
    void ShowSlideProgress(double progress);
    void FinishSlide();

    RandomSource random_;
    int step_ = 0;
    QPoint lastPointer_;

    QWidget* picFrame_ = nullptr;
    PictureBox* picIcon_ = nullptr;
    std::array<PictureBox*, 3> slidePictures_{}; // picBoth, picUlvarth, picPemblis
    QLabel* lblTitle_ = nullptr;
    QLabel* lblCopyright_ = nullptr;
    QLabel* lblContact_ = nullptr;
    QLabel* lblHomepage_ = nullptr;
    QLabel* lblDisclaimer_ = nullptr;
    QLabel* lblWarning_ = nullptr;
    QPushButton* cmdOK_ = nullptr;

    QVariantAnimation* slide_ = nullptr;
    PictureBox* outgoing_ = nullptr;
    PictureBox* incoming_ = nullptr;
};

} // namespace ui_common
