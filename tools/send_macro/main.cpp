// Sends one script to a running game (or the stand-in game) through the
// editor's game link and prints the game's reply:
//   send_macro 2 "inst,dde: gids root,endm"

#include "platform/message_box.h"
#include "platform/qt/text_codec.h"
#include "scripting/game_link/game_link.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

// Boxes go to stderr. The only question the link asks is whether to retry
// after a time-out; from the command line the answer is no, so a silent game
// ends the run instead of being asked again for ever.
platform::MessageAnswer ReportOnStderr(const platform::MessageBoxRequest& request)
{
    std::fprintf(stderr, "%s\n", request.text.c_str());
    if (request.buttons == platform::MessageButtons::OKCancel) {
        std::fprintf(stderr, "send_macro: the game did not answer; giving up.\n");
        return platform::MessageAnswer::Cancel;
    }
    return platform::DefaultAnswer(request.buttons, request.defaultButton);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3 || (std::strcmp(argv[1], "1") != 0 && std::strcmp(argv[1], "2") != 0)) {
        std::fprintf(stderr, "usage: send_macro 1|2 \"script in one-line form\"\n");
        return 2;
    }
    platform::SetMessageBoxHandler(ReportOnStderr);
    QString reply;
    const bool sent = scripting::SendMacroToCreatures(argv[1][0] - '0', platform::FromUtf8(argv[2]), reply);
    scripting::DisconnectFromCreatures();
    if (!sent)
        return 1;
    std::printf("%s\n", platform::ToUtf8(reply).c_str());
    return 0;
}
