#pragma once

#include "game_channel.h"

#include <QString>

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// An argument of an automation call: a 16-bit integer or a string.
using AutomationValue = std::variant<qint16, QString>;

struct AutomationError {
    bool raised = false;
    int number = 0;
    std::string description;
    explicit operator bool() const { return raised; }
};

inline constexpr int kAutomationErrorCannotCreate = 429;
inline constexpr int kAutomationErrorGeneral = 440;

// The bounded wait for one method call.
inline constexpr int kAutomationDefaultCallTimeoutMs = 30000;

// An object that a game serves by its registered identifier (Creatures 2:
// "SFC2.OLE"). Methods are called by name at run time; every argument is passed
// by reference and comes back with the value the game left in it.
class AutomationObject {
public:
    // Creates the object; on failure gives nothing and the raised error.
    static std::unique_ptr<AutomationObject> Create(const std::string& identifier, AutomationError& error);

    AutomationError Call(const std::string& method, std::vector<AutomationValue>& arguments,
                         int timeoutMs = kAutomationDefaultCallTimeoutMs);

private:
    AutomationObject() = default;

    GameChannel channel_;
};

} // namespace platform
