#pragma once

#include "standin_options.h"
#include "standin_world.h"

#include "platform/qt/game_endpoint_server.h"
#include "platform/qt/game_windows.h"

#include <QObject>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>

namespace standin {

// One running stand-in game: serves the endpoint of its game, answers macros
// from its world, which the event scripts it is sent and the scripts they
// remove change as they would the game's, and publishes its window title
// while it runs.
class StandinGame : public QObject {
public:
    StandinGame(Options options, World world);
    ~StandinGame() override;

    // Opens the log, starts serving and publishes the window; false and a message otherwise.
    bool Start(std::string& error);

    const std::string& SocketPath() const { return server_.SocketPath(); }
    const std::string& WindowFile() const { return window_.File(); }
    const std::string& LockPath() const { return server_.LockPath(); }

private:
    using Request = platform::GameEndpointServer::Request;

    void Receive(const Request& request);
    // Takes the conversation (Creatures 1) or hands out the object (Creatures 2).
    bool AnswerHandshake(const Request& request);
    void Process(const Request& request);
    void ProcessCreatures1(const Request& request);
    void ProcessCreatures2(const Request& request);
    void ProcessFireCommand(const Request& request);
    void Answer(const Request& request, const std::string& verb, const platform::GameFrame& fields);

    // Logs the macro and gives the game's answer to it.
    std::string Run(const std::string& macro);
    // Writes the macro to the log and stderr, cut when it is very long.
    void Log(const std::string& received);
    void EndStall();
    void WorkOffQueue();

    Options options_;
    World world_;
    platform::GameEndpointServer server_;
    platform::GameWindowPublication window_;
    std::FILE* log_ = nullptr;
    std::string macroItem_; // Creatures 1: the answer to the last macro, as the item "Macro" holds it
    bool ranAMacro_ = false;
    bool stalling_ = false;
    QTimer stallTimer_;
    struct Waiting {
        std::size_t bytes = 0;
        std::function<void()> run;
    };
    // What waits for a stall to end: requests to handle and answers to send, in order.
    std::deque<Waiting> queue_;
    std::size_t queuedBytes_ = 0;
};

} // namespace standin
