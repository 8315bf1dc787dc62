/*
 * Keeps the windows repainting but refuses their input while a game exchange is pending. All
 * GameLinkBusy scopes share one process-wide BusyState: its depth counts the live scopes, and the
 * first scope installs an application-wide event filter (InputRefusal) that refuses input to the
 * top-level windows open at that moment. Each scope pushes its cancel button, which may be null,
 * onto the filter's exempt list and pops it on destruction, so scopes must end in the reverse
 * order of their creation. WaitRepainting runs a nested event loop for its wait, so paint events
 * still arrive while the filter holds input back.
 */
#include "game_link_busy.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace scripting {

namespace {

// Close counts as input, so the close box of a blocked window is refused; paint, timer and other
// events are not listed and always pass.
bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// ShortcutOverride is included because Qt sends it before the key press, so an exempt window keeps
// Esc at every stage of its delivery.
bool IsEscape(const QEvent& event)
{
    const auto type = event.type();
    return (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) &&
           static_cast<const QKeyEvent&>(event).key() == Qt::Key_Escape;
}

// Refuses input to the windows that were open when the program became busy.
class InputRefusal : public QObject {
public:
    // Takes a snapshot of the windows open now; windows created later, such as message boxes, are
    // not in blocked_ and keep their input, and a QPointer turns null if its window is destroyed.
    void Begin()
    {
        blocked_.clear();
        for (QWidget* window : QApplication::topLevelWidgets())
            blocked_.emplace_back(window);
        qApp->installEventFilter(this);
    }

    void End()
    {
        // Input that came in while the last answer was awaited is refused too.
        QCoreApplication::processEvents();
        qApp->removeEventFilter(this);
        blocked_.clear();
    }

    // One entry per live scope, pushed by the constructor and popped by the destructor; null
    // entries come from the default constructor and are skipped.
    std::vector<QPointer<QWidget>> cancelButtons;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // Returning true swallows the event; false lets it through unchanged.
        if (!IsInput(event->type()) || Exempt(receiver, *event))
            return false;
        const auto* widget = qobject_cast<QWidget*>(receiver);
        // Shortcuts go to actions; other objects (the windows' own handles)
        // pass their input on to the widgets, where it is refused.
        const bool refused = widget ? IsBlocked(widget->window()) : event->type() == QEvent::Shortcut;
        // A refused Close is also marked ignored, so the close is treated as declined and the
        // window stays open.
        if (refused && event->type() == QEvent::Close)
            event->ignore();
        return refused;
    }

private:
    bool IsBlocked(const QWidget* window) const
    {
        return std::any_of(blocked_.begin(), blocked_.end(),
                           [window](const QPointer<QWidget>& blocked) { return blocked == window; });
    }

    // The cancel button itself takes any input; other widgets in its window take only Close and
    // Esc, so a Cancel dialog can still be dismissed.
    bool Exempt(const QObject* receiver, const QEvent& event) const
    {
        const auto* widget = qobject_cast<const QWidget*>(receiver);
        for (const QPointer<QWidget>& button : cancelButtons) {
            if (!button)
                continue;
            if (receiver == button)
                return true;
            if (widget && widget->window() == button->window() && (event.type() == QEvent::Close || IsEscape(event)))
                return true;
        }
        return false;
    }

    std::vector<QPointer<QWidget>> blocked_;
};

// depth is 0 when idle; refusal is created on first use and never deleted.
struct BusyState {
    int depth = 0;
    InputRefusal* refusal = nullptr;
};

BusyState& Busy()
{
    static BusyState state;
    return state;
}

// A QCoreApplication without widgets has no cursor or windows, so the scopes then do nothing.
bool HasWindows()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

GameLinkBusy::GameLinkBusy() : GameLinkBusy(nullptr) {}

GameLinkBusy::GameLinkBusy(QWidget* cancelButton)
{
    if (!HasWindows())
        return;
    BusyState& busy = Busy();
    if (busy.refusal == nullptr)
        busy.refusal = new InputRefusal; // lives as long as the process
    // Only the outermost scope takes the window snapshot and installs the filter.
    if (busy.depth++ == 0)
        busy.refusal->Begin();
    busy.refusal->cancelButtons.emplace_back(cancelButton);
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Lets the destructor undo only what this constructor did; a scope made without a QApplication
    // leaves the depth and cursor alone.
    shown_ = true;
}

GameLinkBusy::~GameLinkBusy()
{
    if (!shown_)
        return;
    BusyState& busy = Busy();
    // Removes the last entry, which belongs to this scope only if the scopes end in reverse order.
    busy.refusal->cancelButtons.pop_back();
    if (--busy.depth == 0)
        busy.refusal->End();
    QApplication::restoreOverrideCursor();
}

bool GameLinkBusy::Active()
{
    return Busy().depth > 0;
}

void WaitRepainting(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    const QCoreApplication* application = QCoreApplication::instance();
    // Without an application, or off its thread, no event loop of the GUI can be run, so the
    // thread simply sleeps.
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // If the loop returns before the full time has passed, the timer restarts for what remains: a
    // 1000 ms wait that returns after 999 ms runs once more for 1 ms.
    for (qint64 left = milliseconds; left > 0; left = milliseconds - elapsed.elapsed()) {
        timer.start(static_cast<int>(left));
        loop.exec();
    }
}

} // namespace scripting
