// The yardstick of Zephyd's start-up: a program of nothing but a QApplication
// and a bare QMainWindow of the given size ("WxH"), shown and painted. It
// writes the steady clock's reading at the first paint and ends.
#include "first_paint.h"
#include "quiet_qt.h"

#include <QMainWindow>

#include <cstdio>

int main(int argc, char** argv)
{
    int width = 0;
    int height = 0;
    if (argc != 2 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2)
        return 2;
    benchsupport::QuietOffscreenWarnings();
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(width, height);
    const benchsupport::FirstPaintWatcher watcher(window);
    window.show();
    benchsupport::ProcessEventsUntilPainted(watcher);
    std::printf("%.9f\n", benchsupport::SteadySeconds());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
