/*
 * Turns the command line into Options with Qt's QCommandLineParser. Each option is declared with
 * its help text, the parser runs once over the arguments, and the results are copied into the
 * Options fields, whose defaults stand for anything not given. Help, a parse error and a value out
 * of range all end with false and a message, so a caller tells help from failure only through
 * helpAsked.
 */
#include "standin_options.h"

#include <QCommandLineParser>

namespace standin {

namespace {

// Wraps the UTF-8 literals so that option names and help texts can be passed as QString.
QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

bool ParseOptions(const QStringList& arguments, Options& options, std::string& message, bool& helpAsked)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        Text("Stands in for Creatures 1 or Creatures 2: serves the game's link endpoint, answers macros "
             "like the game, publishes the game's window title and logs every macro it receives."));
    const QCommandLineOption help({Text("h"), Text("help")}, Text("Shows this help."));
    // The default "2" makes value(game) give "2" when --game is absent, so the check below passes
    // a missing option and refuses only a value other than 1 or 2.
    const QCommandLineOption game(Text("game"), Text("The game to stand in for: 1 or 2 (default 2)."), Text("1|2"),
                                  Text("2"));
    const QCommandLineOption world(Text("world"),
                                   Text("A world file: one event script a line, \"scrp F G S E,...,endm\"."),
                                   Text("file"));
    const QCommandLineOption log(Text("log"), Text("Appends every macro received to this file, one a line."),
                                 Text("file"));
    const QCommandLineOption quiet(Text("quiet"), Text("Does not write the macros to stderr."));
    const QCommandLineOption stallMs(Text("stall-ms"),
                                     Text("After running the first macro, answers nothing for this many "
                                          "milliseconds, as a game showing a dialog box; then answers what "
                                          "came meanwhile."),
                                     Text("ms"));
    const QCommandLineOption stall(Text("stall"), Text("After running the first macro, answers nothing at all."));
    const QCommandLineOption refuse(Text("error"),
                                    Text("Refuses every macro: Creatures 1 refuses the poke, Creatures 2 raises "
                                         "an error from FireCommand."));
    const QCommandLineOption frameTimeoutMs(Text("frame-timeout-ms"),
                                            Text("Drops a peer that sends part of a frame and not the rest "
                                                 "within this many milliseconds (default 5000)."),
                                            Text("ms"));
    parser.addOptions({help, game, world, log, quiet, stallMs, stall, refuse, frameTimeoutMs});
    // parse, unlike process, neither prints nor exits: an unknown option or a missing value comes
    // back as errorText for the caller to show.
    if (!parser.parse(arguments)) {
        message = parser.errorText().toStdString();
        return false;
    }
    // Help is checked before anything is validated, so "--help --game 3" gives the help text, not
    // the --game message.
    helpAsked = parser.isSet(help);
    if (helpAsked) {
        message = parser.helpText().toStdString();
        return false;
    }
    const QString gameText = parser.value(game);
    if (gameText != Text("1") && gameText != Text("2")) {
        message = "--game takes 1 or 2.";
        return false;
    }
    // toInt cannot fail here, since gameText is exactly "1" or "2".
    options.game = gameText.toInt();
    options.worldFile = parser.value(world).toStdString();
    options.logFile = parser.value(log).toStdString();
    options.quiet = parser.isSet(quiet);
    options.stallForever = parser.isSet(stall);
    options.refuse = parser.isSet(refuse);
    // Each number is read only when given, so Options otherwise keeps stallMs 0 and frameTimeoutMs
    // 5000; toInt's ok flag refuses text such as "5s".
    if (parser.isSet(stallMs)) {
        bool ok = false;
        options.stallMs = parser.value(stallMs).toInt(&ok);
        // Zero passes for --stall-ms, but "--stall-ms -1" fails with the message below.
        if (!ok || options.stallMs < 0) {
            message = "--stall-ms takes a number of milliseconds.";
            return false;
        }
    }
    if (parser.isSet(frameTimeoutMs)) {
        bool ok = false;
        options.frameTimeoutMs = parser.value(frameTimeoutMs).toInt(&ok);
        // Unlike --stall-ms, zero is refused here as well as negatives.
        if (!ok || options.frameTimeoutMs <= 0) {
            message = "--frame-timeout-ms takes a number of milliseconds.";
            return false;
        }
    }
    return true;
}

} // namespace standin
