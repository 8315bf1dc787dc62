#include "entry_boxes.h"

#include "core/ui_common/text_box_routines.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace scripting {

namespace {

class SelectAllOnFocus : public QObject {
public:
    SelectAllOnFocus(QObject* watched, QLineEdit* box) : QObject(watched), box_(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A mouse press that gives the focus places the caret after the focus
        // event, so the selection is made once the press is done.
        if (event->type() == QEvent::FocusIn) {
            QPointer<QLineEdit> box = box_;
            ui_common::SelectAllText(box_);
            QTimer::singleShot(0, box_, [box] {
                if (box)
                    ui_common::SelectAllText(box.data());
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* box_;
};

} // namespace

void SelectAllOnEntry(QLineEdit* box)
{
    box->installEventFilter(new SelectAllOnFocus(box, box));
}

void SelectAllOnEntry(QComboBox* editableBox)
{
    // The combo box takes the focus for its edit line.
    if (QLineEdit* line = editableBox->lineEdit())
        editableBox->installEventFilter(new SelectAllOnFocus(editableBox, line));
}

void MakeNumberBox(QLineEdit* box)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    box->setValidator(new QRegularExpressionValidator(digits, box));
    ui_common::InstallNumericKeyFilter(box);
    SelectAllOnEntry(box);
}

} // namespace scripting
