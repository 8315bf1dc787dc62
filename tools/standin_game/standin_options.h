#pragma once

#include <QStringList>

#include <string>

namespace standin {

struct Options {
    int game = 2;              // 1 = Creatures 1, 2 = Creatures 2
    std::string worldFile;     // empty: an empty world
    std::string logFile;       // empty: no log file
    bool quiet = false;        // no macros on stderr
    int stallMs = 0;           // after the first macro, answer nothing for this long
    bool stallForever = false; // after the first macro, answer nothing at all
    bool refuse = false;       // answer every macro with an error
    int frameTimeoutMs = 5000; // a peer that stops half-way through a frame is dropped after this
};

// Reads the command line; false and a message (or the help text) otherwise.
bool ParseOptions(const QStringList& arguments, Options& options, std::string& message, bool& helpAsked);

} // namespace standin
