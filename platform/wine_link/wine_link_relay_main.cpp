// Serves the tool set's game endpoints for the games running under Wine:
//   drovane_wine_relay -- wine /path/to/drovane_wine_bridge32.exe
// build/bin/drovane-wine-link starts it with the right bridge and prefix.

#include "wine_link_relay.h"

#include "platform/qt/game_endpoint_signals.h"

#include <QCoreApplication>

#include <cstdio>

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
    // Made before the relay, so that a relay that cannot serve closes what
    // it served before a held signal ends the process.
    platform::EndingSignalsHeld endingSignals;
    platform::WineLinkRelay relay(command);
    std::string error;
    if (!relay.Serve(error)) {
        std::fprintf(stderr, "drovane-wine-link: %s\n", error.c_str());
        return 1;
    }
    endingSignals.RemoveOnSignal(relay.FilesToRemove());
    endingSignals.Release();
    if (!relay.StartBridge(error)) {
        std::fprintf(stderr, "drovane-wine-link: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "drovane-wine-link: serving the games under Wine; Ctrl+C ends it.\n");
    return QCoreApplication::exec();
}
