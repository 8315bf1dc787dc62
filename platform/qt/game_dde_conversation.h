#pragma once

#include "game_channel.h"

#include <QString>

#include <string>

namespace platform {

// The DDE client's kinds of failure; the numbers are those a DDE client reports.
enum class DdeFailure { None, NoApplication, Timeout, Other };

inline constexpr int kDdeErrorNoApplication = 282;
inline constexpr int kDdeErrorTimeout = 286;
inline constexpr int kDdeErrorRefused = 285;
inline constexpr int kDdeErrorWrongFormat = 290;
inline constexpr int kDdeErrorApplicationQuit = 291;
inline constexpr int kDdeErrorNoChannel = 293;
inline constexpr int kDdeErrorInvalidTopic = 297;

// The five seconds a DDE client waits for one transaction by default.
inline constexpr int kDdeDefaultTimeoutMs = 5000;

struct DdeError {
    DdeFailure failure = DdeFailure::None;
    int number = 0;
    std::string description;
    explicit operator bool() const { return failure != DdeFailure::None; }
};

// One conversation with a game on an application and topic (Creatures 1:
// "Vivarium", "Macro"), in manual mode: data moves only on a poke or a request.
// Text goes out and comes back as Windows-1252; a requested text loses its
// trailing NUL, CR and LF characters.
class DdeConversation {
public:
    explicit DdeConversation(int timeoutMs = kDdeDefaultTimeoutMs) : timeoutMs_(timeoutMs) {}

    DdeError Initiate(const std::string& application, const std::string& topic);
    DdeError Poke(const std::string& item, const QString& text);
    DdeError Request(const std::string& item, QString& text);
    void Terminate();

    bool Open() const { return channel_.Connected(); }

private:
    DdeError Transact(const std::string& verb, const GameFrame& arguments, GameFrame& answer);

    int timeoutMs_;
    GameChannel channel_;
};

} // namespace platform
