#pragma once

#include <QComboBox>
#include <QKeyEvent>
#include <QWheelEvent>

#include <functional>
#include <utility>

namespace editor {

// The agent selector: an editable combo box that commits the name typed
// before anything can choose another entry (its list opening, the keys that
// move through the list, Enter, the wheel). A name the commit refuses stays
// to be mended, and then nothing is chosen.
class AgentComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    // The commit; false when it refused the name typed.
    void SetCommitBeforeChoosing(std::function<bool()> commit) { commit_ = std::move(commit); }

    void showPopup() override
    {
        if (Commit())
            QComboBox::showPopup();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Committed, the name stays: Enter would otherwise choose the first
            // entry of the same name, which may be another agent.
            Commit();
            event->accept();
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (!Commit()) {
                event->accept();
                return;
            }
            break;
        default:
            break;
        }
        QComboBox::keyPressEvent(event);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        if (!Commit()) {
            event->accept();
            return;
        }
        QComboBox::wheelEvent(event);
    }

private:
    bool Commit() { return !commit_ || commit_(); }

    std::function<bool()> commit_;
};

} // namespace editor
