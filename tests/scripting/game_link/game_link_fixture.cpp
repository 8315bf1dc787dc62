/*
 * Implements the GameLinkTest fixture. SetUp swaps in a message box handler that records each box
 * with the override cursor shown at that moment and answers from a queue. It also swaps in a
 * reconnect wait that only notes its length, and 400 ms time-outs. TearDown ends the link before
 * it restores each hook in reverse order.
 */
#include "game_link_fixture.h"

#include <QApplication>
#include <QCursor>

namespace gamelinktest {

void GameLinkTest::SetUp()
{
    previousHandler_ = platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
        ShownBox box{request, std::nullopt};
        if (const QCursor* cursor = QApplication::overrideCursor())
            box.cursor = cursor->shape();
        boxes_.push_back(box);
        // A box left without an answer gets Cancel or OK, never an endless retry.
        if (answers_.empty())
            return request.buttons == platform::MessageButtons::OKCancel ? platform::MessageAnswer::Cancel
                                                                         : platform::MessageAnswer::OK;
        const auto answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
    scripting::SetReconnectWait([this](int milliseconds) { waits_.push_back(milliseconds); });
    previousTimeouts_ = scripting::SetGameLinkTimeouts({kShortTimeoutMs, kShortTimeoutMs});
}

void GameLinkTest::TearDown()
{
    // Runs before the hooks are restored, so any box it shows still reaches this fixture's
    // handler.
    scripting::DisconnectFromCreatures();
    scripting::SetGameLinkTimeouts(previousTimeouts_);
    scripting::SetReconnectWait({});
    platform::SetMessageBoxHandler(previousHandler_);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer is back to what it was";
}

std::vector<std::string> TextsOf(const std::vector<ShownBox>& boxes)
{
    std::vector<std::string> texts;
    for (const auto& box : boxes)
        texts.push_back(box.request.text);
    return texts;
}

} // namespace gamelinktest
