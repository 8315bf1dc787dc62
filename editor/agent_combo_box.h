#pragma once

#include <QComboBox>
#include <QKeyEvent>
#include <QWheelEvent>

namespace editor {

// The agent selector: an editable combo box that says before anything can
// choose another entry (its list opening, the keys that move through the
// list, Enter, the wheel), so a name just typed is committed first.
class AgentComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        emit aboutToChoose();
        QComboBox::showPopup();
    }

signals:
    void aboutToChoose();

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Committed, the name stays: Enter would otherwise choose the first
            // entry of the same name, which may be another agent.
            emit aboutToChoose();
            event->accept();
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            emit aboutToChoose();
            break;
        default:
            break;
        }
        QComboBox::keyPressEvent(event);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        emit aboutToChoose();
        QComboBox::wheelEvent(event);
    }
};

} // namespace editor
