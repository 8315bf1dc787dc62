#pragma once

// Waiting for a window's first paint, for the start-up benchmarks.
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace benchsupport {

// Notes the first paint event of the widget it watches.
class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(QWidget& widget) { widget.installEventFilter(this); }
    bool Painted() const { return painted_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    bool painted_ = false;
};

inline void ProcessEventsUntilPainted(const FirstPaintWatcher& watcher)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!watcher.Painted()) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "the window was never painted\n");
            std::abort();
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// The steady clock's reading, in seconds: the same clock in every process of
// the machine, so a child's moment can be compared with its parent's.
inline double SteadySeconds()
{
    const std::chrono::duration<double> now = std::chrono::steady_clock::now().time_since_epoch();
    return now.count();
}

} // namespace benchsupport
