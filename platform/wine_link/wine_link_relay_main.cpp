// Serves the tool set's game endpoints for the games running under Wine:
//   drovane_wine_relay -- wine /path/to/drovane_wine_bridge32.exe
// build/bin/drovane-wine-link starts it with the right bridge and prefix.

#include "wine_link_relay.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Set before the handlers are installed; only unlink is called on a signal.
std::vector<std::string> filesToRemove;

extern "C" void EndOnSignal(int)
{
    for (const auto& file : filesToRemove)
        unlink(file.c_str());
    _exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList command = QCoreApplication::arguments().mid(1);
    if (!command.isEmpty() && command.front() == QLatin1String("--"))
        command.removeFirst();
    if (command.isEmpty()) {
        std::fprintf(stderr, "usage: drovane_wine_relay -- wine BRIDGE.exe\n");
        return 2;
    }
    platform::WineLinkRelay relay(command);
    std::string error;
    if (!relay.Start(error)) {
        std::fprintf(stderr, "drovane-wine-link: %s\n", error.c_str());
        return 1;
    }
    filesToRemove = relay.FilesToRemove();
    std::signal(SIGTERM, EndOnSignal);
    std::signal(SIGINT, EndOnSignal);
    std::signal(SIGHUP, EndOnSignal);
    std::fprintf(stderr, "drovane-wine-link: serving the games under Wine; Ctrl+C ends it.\n");
    return QCoreApplication::exec();
}
