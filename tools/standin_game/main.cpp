// The stand-in game: run it, then send it scripts from the editor or its console.
//   standin_game --game 2 --world world.txt --log macros.log

#include "standin_game.h"
#include "standin_options.h"
#include "standin_world.h"

#include "platform/file_io.h"
#include "platform/qt/game_endpoint_signals.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

bool LoadWorld(const std::string& file, standin::World& world, std::string& error)
{
    if (file.empty())
        return true;
    std::string bytes;
    std::string readError;
    if (!platform::ReadWholeFile(file, bytes, &readError)) {
        error = "Cannot read the world file '" + file + "': " + readError;
        return false;
    }
    if (!standin::ReadWorld(bytes, world, readError)) {
        error = "The world file '" + file + "' is damaged: " + readError;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    standin::Options options;
    std::string message;
    bool helpAsked = false;
    if (!standin::ParseOptions(QCoreApplication::arguments(), options, message, helpAsked)) {
        std::fprintf(helpAsked ? stdout : stderr, "%s\n", message.c_str());
        return helpAsked ? 0 : 2;
    }
    standin::World world;
    if (!LoadWorld(options.worldFile, world, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 2;
    }
    // Made before the game, so that a game that cannot serve tidies up before
    // a held signal ends the process.
    platform::EndingSignalsHeld endingSignals;
    standin::StandinGame game(options, std::move(world));
    if (!game.Start(message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    endingSignals.RemoveOnSignal({game.WindowFile(), game.SocketPath(), game.LockPath()});
    endingSignals.Release();
    std::printf("Creatures %d stand-in serving %s\n", options.game, game.SocketPath().c_str());
    std::fflush(stdout);
    return QCoreApplication::exec();
}
