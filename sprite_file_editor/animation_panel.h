#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace frambly {

class frmFrambly;

// The main window's animation panel: a base image and a string of steps,
// built by typing, from the selection or by clicking thumbnails while the
// choose button is down, and played in the preview.
class AnimationPanel : public QWidget {
    Q_OBJECT
public:
    explicit AnimationPanel(frmFrambly& window);
    ~AnimationPanel() override;

    int32_t AnimBase() const { return AnimBase_; }
    int32_t AnimType() const { return AnimType_; }

    void cmdAnimType_Click();
    void cmdAnimClear_Click();
    void cmdAnimPlay_Click();
    void chkAnimChooseSequence_Click();
    void txtAnimBase_LostFocus();
    // A thumbnail was chosen: one step while the choose button is down.
    void ImageChosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReleaseChooseButton();
    void AppendStep(int32_t distance);

    frmFrambly& window_;
    int32_t AnimType_ = 0;
    int32_t AnimBase_ = -1;
    QLineEdit* txtAnimBase_ = nullptr;
    QLineEdit* txtAnimSequence_ = nullptr;
    QPushButton* cmdAnimClear_ = nullptr;
    QPushButton* cmdAnimType_ = nullptr;
    QPushButton* chkAnimChooseSequence_ = nullptr;
    QPushButton* cmdAnimPlay_ = nullptr;
};

} // namespace frambly
