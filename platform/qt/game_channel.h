#pragma once

#include "game_frame.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

#include <cstdint>
#include <string>

namespace platform {

// The caller's end of one connection to a game endpoint. Every call returns
// when it is done or its time is up: the game link is synchronous for its
// callers. While a transaction waits for the game, the thread's events run (on
// the thread of the application object), so that windows repaint.
class GameChannel {
public:
    enum class Status { Ok, NoEndpoint, FolderRefused, TimedOut, Lost, Garbled, TooLong, Failed };

    struct Outcome {
        Status status = Status::Ok;
        std::string detail; // a text for the user when status is not Ok
        bool Ok() const { return status == Status::Ok; }
    };

    GameChannel() = default;
    GameChannel(const GameChannel&) = delete;
    GameChannel& operator=(const GameChannel&) = delete;

    // Connects to the named endpoint in the game link folder.
    Outcome Connect(const std::string& endpoint, int timeoutMs);

    // Sends verb and arguments as one transaction and waits for its answer;
    // answer receives the answer's verb and what follows it. The game has
    // timeoutMs to take each part of the request that the system cannot hold
    // for it, and timeoutMs to answer, from the moment the whole has left.
    Outcome Transact(const std::string& verb, const GameFrame& arguments, int timeoutMs, GameFrame& answer);

    void Close();
    bool Connected() const;

private:
    enum class Waiting { ToWrite, ToRead };
    Outcome SendWhatIsLeft(int timeoutMs);
    bool ReadAnswer(const std::string& number, GameFrame& answer);
    void WaitForNews(const QDeadlineTimer& deadline, Waiting waiting);

    QLocalSocket socket_;
    GameFrameReader reader_;
    std::uint32_t nextTransaction_ = 1;
};

} // namespace platform
