#include "standin_game_process.h"

#include "platform/qt/game_automation_object.h"
#include "platform/qt/game_dde_conversation.h"
#include "platform/qt/game_link_folder.h"
#include "platform/qt/game_windows.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using testsupport::StandinGameProcess;

std::vector<std::string> WindowTitles()
{
    std::vector<std::string> titles;
    platform::EnumWindows(
        [&](const platform::WindowHandle& window, long) {
            titles.push_back(platform::GetWindowTextA(window, 256));
            return true;
        },
        0);
    return titles;
}

QString Q(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(StandinGame, PublishesItsWindowWhileItRunsAndTidiesUpWhenEnded)
{
    StandinGameProcess creatures1;
    StandinGameProcess creatures2;
    ASSERT_TRUE(creatures1.Start({Q("--game"), Q("1")})) << creatures1.Output().toStdString();
    ASSERT_TRUE(creatures2.Start({Q("--game"), Q("2")})) << creatures2.Output().toStdString();
    EXPECT_EQ(WindowTitles(), (std::vector<std::string>{"Creatures 2", "Creatures"}));

    creatures2.Stop();
    EXPECT_EQ(WindowTitles(), (std::vector<std::string>{"Creatures"}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(platform::GameLinkFolderPath()) + Q("/SFC2.OLE")));
}

TEST(StandinGame, AGameKilledOutrightLeavesNoWindowAndMakesWayForTheNext)
{
    StandinGameProcess first;
    ASSERT_TRUE(first.Start({Q("--game"), Q("2")}));
    first.Kill();
    EXPECT_TRUE(WindowTitles().empty()) << "the window of a dead game does not count";

    StandinGameProcess second;
    ASSERT_TRUE(second.Start({Q("--game"), Q("2")})) << second.Output().toStdString();
    EXPECT_EQ(WindowTitles(), (std::vector<std::string>{"Creatures 2"}));
}

TEST(StandinGame, RefusesToServeWhereAnotherGameServes)
{
    StandinGameProcess first;
    ASSERT_TRUE(first.Start({Q("--game"), Q("1")}));
    StandinGameProcess second;
    EXPECT_FALSE(second.Start({Q("--game"), Q("1")}));
    EXPECT_EQ(second.ExitCode(), 1);
    EXPECT_TRUE(second.Output().contains(Q("Another game already serves"))) << second.Output().toStdString();
}

TEST(StandinGame, RefusesADamagedWorldFile)
{
    const QString world = testsupport::WriteWorldFile("world.txt", "scrp 2 6 1 0,endm\nscrp 2 6,endm\n");
    StandinGameProcess game;
    EXPECT_FALSE(game.Start({Q("--world"), world}));
    EXPECT_EQ(game.ExitCode(), 2);
    EXPECT_TRUE(game.Output().contains(Q("is damaged: line 2:"))) << game.Output().toStdString();
}

TEST(StandinGame, Creatures1AnswersRequestsAndRefusesUnknownItems)
{
    StandinGameProcess game;
    ASSERT_TRUE(game.Start({Q("--game"), Q("1")}));
    platform::DdeConversation conversation(2000);
    ASSERT_FALSE(conversation.Initiate("Vivarium", "Macro"));

    QString text = Q("untouched");
    EXPECT_FALSE(conversation.Request("Macro", text)) << "before any poke the item is empty";
    EXPECT_EQ(text, QString());

    const auto refused = conversation.Poke("Weather", Q("sys: wtop"));
    EXPECT_EQ(refused.failure, platform::DdeFailure::Other);
    EXPECT_EQ(refused.number, platform::kDdeErrorRefused);
    EXPECT_TRUE(game.LoggedMacros().empty());

    platform::DdeConversation otherTopic(2000);
    EXPECT_EQ(otherTopic.Initiate("Vivarium", "Weather").number, platform::kDdeErrorNoApplication);
}

TEST(StandinGame, Creatures2RaisesErrorsForCallsItCannotTake)
{
    StandinGameProcess game;
    ASSERT_TRUE(game.Start({Q("--game"), Q("2")}));
    platform::AutomationError error;
    auto object = platform::AutomationObject::Create("SFC2.OLE", error);
    ASSERT_TRUE(object) << error.description;

    struct Case {
        const char* method;
        std::vector<platform::AutomationValue> arguments;
        int number;
    };
    const Case cases[] = {
        {"FireCommand", {qint16{1}, Q("sys: wtop")}, 450},
        {"FireCommand", {Q("1"), Q("sys: wtop"), Q("")}, 13},
        {"Quit", {}, 438},
    };
    for (const auto& c : cases) {
        auto arguments = c.arguments;
        const auto raised = object->Call(c.method, arguments, 2000);
        EXPECT_TRUE(raised) << c.method;
        EXPECT_EQ(raised.number, c.number) << c.method;
    }
    EXPECT_TRUE(game.LoggedMacros().empty());

    std::vector<platform::AutomationValue> arguments{qint16{1}, Q("sys: wtop"), Q("old")};
    EXPECT_FALSE(object->Call("firecommand", arguments, 2000)) << "method names compare without regard to case";
    EXPECT_EQ(std::get<QString>(arguments[2]), QString());
    EXPECT_EQ(game.LoggedMacros(), (std::vector<std::string>{"sys: wtop"}));
}

} // namespace
