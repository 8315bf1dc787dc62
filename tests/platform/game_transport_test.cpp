/*
 * Runs the DDE conversation and automation object clients against ScriptedPeer, a QLocalServer on
 * a thread of its own at the endpoint's path in the game link folder. The tests cover a missing
 * game, a stale socket, a misbehaving or refusing peer, a reported time-out, and a thread held
 * past the time-out. Each peer answers one request with bytes the test chooses, and its answered
 * semaphore tells a test when an answer has left. The last tests write window files or publish
 * windows, and check which windows EnumWindows visits and when it stops.
 */
#include "platform/qt/game_automation_object.h"
#include "platform/qt/game_dde_conversation.h"
#include "platform/qt/game_frame.h"
#include "platform/qt/game_link_folder.h"
#include "platform/qt/game_windows.h"

#include "test_sandbox.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

// A peer on a thread of its own that takes the conversation or hands out the
// object, answers the next request of one connection with whatever bytes the
// test gives, then waits for the end.
class ScriptedPeer : public QThread {
public:
    using Answer = std::function<std::string(const GameFrame& request)>;

    // With Taken, the peer acks an initiate or create itself and passes the next request to the
    // answer. With LeftToTheTest, the first request, even an initiate or create, goes to the
    // answer.
    enum class Handshake { Taken, LeftToTheTest };

    // Starts the thread and blocks until run has called listen, so a client made right after
    // construction finds the server. run releases listening_ even if listen failed.
    ScriptedPeer(std::string endpoint, Answer answer, Handshake handshake = Handshake::Taken)
        : endpoint_(std::move(endpoint)), answer_(std::move(answer)), handshake_(handshake)
    {
        start();
        listening_.acquire();
    }
    // Waits for run to end, which happens after the client disconnects or one of its 5-second
    // waits runs out.
    ~ScriptedPeer() override { wait(); }

protected:
    void run() override
    {
        std::string folder;
        std::string error;
        OpenGameLinkFolder(folder, error);
        QLocalServer server;
        server.listen(QString::fromStdString(GameLinkPath(folder, endpoint_)));
        listening_.release();
        if (!server.waitForNewConnection(5000))
            return;
        QLocalSocket* socket = server.nextPendingConnection();
        GameFrameReader reader;
        std::optional<GameFrame> request;
        for (;;) {
            // Reads until the reader yields a whole frame. If no bytes arrive for 5 s, the loop
            // stops and request stays empty.
            while (!(request = reader.Next()) && socket->waitForReadyRead(5000)) {
                const QByteArray bytes = socket->readAll();
                reader.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            }
            // The handshake is acked here only for an initiate or create that has at least a
            // transaction id and a verb. Anything else, or any request under LeftToTheTest, leaves
            // the loop to be answered.
            if (!request || handshake_ == Handshake::LeftToTheTest || request->size() < 2 ||
                ((*request)[1] != "initiate" && (*request)[1] != "create"))
                break;
            // The game takes the conversation or hands out its object.
            const std::string taken = *EncodeGameFrame({(*request)[0], "ack"});
            socket->write(taken.data(), static_cast<qint64>(taken.size()));
            socket->waitForBytesWritten(5000);
            answered.release();
        }
        if (!request)
            return;
        // The answer gets the request that left the loop. kHangUp, compared by value, closes the
        // connection without writing anything.
        const std::string answer = answer_(*request);
        if (answer == kHangUp) {
            socket->disconnectFromServer();
            return;
        }
        socket->write(answer.data(), static_cast<qint64>(answer.size()));
        socket->waitForBytesWritten(5000);
        answered.release();
        // Waiting for the client to close keeps the socket open until the client has read the
        // answer.
        if (socket->state() == QLocalSocket::ConnectedState)
            socket->waitForDisconnected(5000);
    }

public:
    static inline const std::string kHangUp = "hang up";
    // Released once for every answer that has left the peer.
    QSemaphore answered;

private:
    std::string endpoint_;
    Answer answer_;
    Handshake handshake_;
    QSemaphore listening_;
};

// Prepends the request's transaction id, so the fields {"ack"} answering request {"1", "initiate",
// ...} become the frame of {"1", "ack"}.
std::string AnswerTo(const GameFrame& request, GameFrame fields)
{
    fields.insert(fields.begin(), request[0]);
    return *EncodeGameFrame(fields);
}

TEST(GameTransport, WithoutAGameTheConnectsFailAsNoApplicationAndCannotCreate)
{
    // With no peer listening, both clients must report that there is no game rather than some
    // other error.
    DdeConversation conversation;
    const auto error = conversation.Initiate("Vivarium", "Macro");
    EXPECT_EQ(error.failure, DdeFailure::NoApplication);
    EXPECT_EQ(error.number, kDdeErrorNoApplication);

    AutomationError raised;
    EXPECT_FALSE(AutomationObject::Create("SFC2.OLE", raised));
    EXPECT_EQ(raised.number, kAutomationErrorCannotCreate);
    EXPECT_EQ(raised.description, "Can't create object \"SFC2.OLE\": no game is serving it.");
}

TEST(GameTransport, ASocketLeftByAGameThatDiedCountsAsNoGame)
{
    std::string folder;
    std::string error;
    ASSERT_TRUE(OpenGameLinkFolder(folder, error));
    const std::string path = GameLinkPath(folder, "Vivarium.Macro");
    // A socket that is bound and closed without listen leaves its file at the endpoint's path.
    // Connecting then fails, and this must still count as no application.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most sizeof(sun_path) - 1 bytes are copied, so the zeroed address keeps the path
    // NUL-terminated.
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(fd); // bound, never listening: what a killed game leaves

    DdeConversation conversation;
    EXPECT_EQ(conversation.Initiate("Vivarium", "Macro").failure, DdeFailure::NoApplication);
}

TEST(GameTransport, APeerThatMisbehavesGivesAnOtherError)
{
    struct Case {
        const char* name;
        ScriptedPeer::Answer answer;
        DdeFailure failure;
        int number;
    };
    // The first three answers are not frames or verbs the client accepts, so they give wrong
    // format, and hanging up counts as an application quit. An answer for transaction 999 only is
    // ignored, so the 500 ms wait ends as a time-out.
    const Case cases[] = {
        {"a length past the bound", [](const GameFrame&) { return std::string("\xFF\xFF\xFF\x7F", 4); },
         DdeFailure::Other, kDdeErrorWrongFormat},
        {"a verb the client does not know", [](const GameFrame& r) { return AnswerTo(r, {"maybe"}); },
         DdeFailure::Other, kDdeErrorWrongFormat},
        {"data without its text", [](const GameFrame& r) { return AnswerTo(r, {"data"}); }, DdeFailure::Other,
         kDdeErrorWrongFormat},
        {"hanging up", [](const GameFrame&) { return ScriptedPeer::kHangUp; }, DdeFailure::Other,
         kDdeErrorApplicationQuit},
        {"answering another transaction only",
         [](const GameFrame&) { return *EncodeGameFrame({"999", "data", "stale"}); }, DdeFailure::Timeout,
         kDdeErrorTimeout},
    };
    // The peer acks the initiate, so only the Request meets the scripted answer, and on every
    // failure the text must be left as it was.
    for (const auto& c : cases) {
        ScriptedPeer peer("Vivarium.Macro", c.answer);
        DdeConversation conversation(500);
        ASSERT_FALSE(conversation.Initiate("Vivarium", "Macro")) << c.name;
        QString text = QStringLiteral("before");
        const auto error = conversation.Request("Macro", text);
        EXPECT_EQ(error.failure, c.failure) << c.name;
        EXPECT_EQ(error.number, c.number) << c.name;
        EXPECT_EQ(text, QStringLiteral("before")) << c.name;
        conversation.Terminate();
    }
}

// A game under Wine is asked for the conversation or the object only once the
// link is connected, and its refusal carries the Windows error's number.
TEST(GameTransport, AGameThatRefusesTheConversationOrTheObjectIsReportedWithItsNumber)
{
    struct Case {
        const char* name;
        GameFrame answer;
        DdeFailure failure;
        int number;
    };
    // A nack's third field is the Windows error number. 282 and 286 map to no application and
    // time-out, and another number such as 288 passes through as Other. A missing or non-numeric
    // number becomes kDdeErrorRefused.
    const Case cases[] = {
        {"no application", {"nack", "No foreign application responded to a DDE initiate", "282"},
         DdeFailure::NoApplication, kDdeErrorNoApplication},
        {"a time-out", {"nack", "Timeout while waiting for DDE response", "286"}, DdeFailure::Timeout,
         kDdeErrorTimeout},
        {"another error", {"nack", "Destination is busy", "288"}, DdeFailure::Other, 288},
        {"no number", {"nack", "refused"}, DdeFailure::Other, kDdeErrorRefused},
        {"a number that is not one", {"nack", "refused", "x1"}, DdeFailure::Other, kDdeErrorRefused},
        {"a verb the client does not know", {"maybe"}, DdeFailure::Other, kDdeErrorWrongFormat},
    };
    for (const auto& c : cases) {
        GameFrame asked;
        ScriptedPeer peer(
            "Vivarium.Macro",
            [&](const GameFrame& r) {
                asked = r;
                return AnswerTo(r, c.answer);
            },
            ScriptedPeer::Handshake::LeftToTheTest);
        DdeConversation conversation(2000);
        const auto error = conversation.Initiate("Vivarium", "Macro");
        // The initiate is the first transaction, so it carries id 1, followed by its verb, the
        // service and the topic.
        EXPECT_EQ(asked, (GameFrame{"1", "initiate", "Vivarium", "Macro"})) << c.name;
        EXPECT_EQ(error.failure, c.failure) << c.name;
        EXPECT_EQ(error.number, c.number) << c.name << ": " << error.description;
        EXPECT_FALSE(conversation.Open()) << c.name;
    }

    GameFrame asked;
    ScriptedPeer peer(
        "SFC2.OLE",
        [&](const GameFrame& r) {
            asked = r;
            return AnswerTo(r, {"error", "429", "ActiveX component can't create object"});
        },
        ScriptedPeer::Handshake::LeftToTheTest);
    AutomationError raised;
    // A create refused with an error frame gives kAutomationErrorCannotCreate, with the peer's own
    // text as the description.
    EXPECT_FALSE(AutomationObject::Create("SFC2.OLE", raised));
    EXPECT_EQ(asked, (GameFrame{"1", "create", "SFC2.OLE"}));
    EXPECT_EQ(raised.number, kAutomationErrorCannotCreate);
    EXPECT_EQ(raised.description, "ActiveX component can't create object");
}

TEST(GameTransport, ATimeOutTheGameReportsCountsAsATimeOut)
{
    ScriptedPeer peer("Vivarium.Macro", [](const GameFrame& r) {
        return AnswerTo(r, {"nack", "Timeout while waiting for DDE response", "286"});
    });
    DdeConversation conversation(2000);
    const auto initiated = conversation.Initiate("Vivarium", "Macro");
    ASSERT_FALSE(initiated) << initiated.number << " " << initiated.description;
    const auto error = conversation.Poke("Macro", QStringLiteral("inst,endm"));
    EXPECT_EQ(error.failure, DdeFailure::Timeout);
    EXPECT_EQ(error.number, kDdeErrorTimeout);
    conversation.Terminate();
}

// Holds the thread from the first moment its events run until the peer has
// answered and the link's time is up, as a window's own work (a long text
// repainted) may hold it while the link waits.
void HoldTheThreadWhileThePeerAnswers(ScriptedPeer& peer, int timeoutMs)
{
    // Runs the first time this thread processes events. It waits up to 10 time-outs for the peer's
    // next release of answered, then sleeps until 2 time-outs have passed since it began. With 200
    // ms, that is up to 2000 ms for the answer and a hold ending 400 ms after it started, past the
    // link's own time-out.
    QTimer::singleShot(0, [&peer, timeoutMs] {
        const QDeadlineTimer timeIsUp(2 * timeoutMs);
        peer.answered.tryAcquire(1, 10 * timeoutMs);
        QThread::msleep(static_cast<unsigned long>(std::max<qint64>(timeIsUp.remainingTime(), 0)));
    });
}

// The game's time to answer runs from the moment the request has left, and
// an answer that came while the thread was held is taken, not reported as a
// time-out: a busy window is not a game that does not answer.
TEST(GameTransport, AnAnswerThatCameWhileTheThreadWasHeldIsTakenNotTimedOut)
{
    constexpr int kTimeoutMs = 200;
    QString script = QStringLiteral("inst");
    while (script.size() < 100000)
        script += QStringLiteral(",setv va00 1");
    ScriptedPeer peer("Vivarium.Macro", [](const GameFrame& r) { return AnswerTo(r, {"ack"}); });
    DdeConversation conversation(kTimeoutMs);
    // Each hold covers one answer: the first covers the peer's ack of the initiate, and the second
    // its ack of the poke.
    HoldTheThreadWhileThePeerAnswers(peer, kTimeoutMs);
    const auto initiated = conversation.Initiate("Vivarium", "Macro");
    ASSERT_FALSE(initiated) << initiated.number << " " << initiated.description;
    HoldTheThreadWhileThePeerAnswers(peer, kTimeoutMs);
    const auto poked = conversation.Poke("Macro", script);
    EXPECT_FALSE(poked) << poked.number << " " << poked.description;
    conversation.Terminate();
}

TEST(GameTransport, AnAutomationAnswerMustGiveBackEveryArgumentWithItsType)
{
    struct Case {
        const char* name;
        GameFrame answer;
        bool raised;
    };
    const Case cases[] = {
        {"every argument", {"return", "I2", "1", "BSTR", "m", "BSTR", "done\r\n"}, false},
        {"one missing", {"return", "I2", "1", "BSTR", "m"}, true},
        {"a type changed", {"return", "BSTR", "1", "BSTR", "m", "BSTR", "r"}, true},
        {"a number out of range", {"return", "I2", "40000", "BSTR", "m", "BSTR", "r"}, true},
        {"an error without a number", {"error", "lots", "broken"}, true},
    };
    // Every argument must come back with its type: I2 for the qint16 and BSTR for the strings.
    // 40000 is out of I2's range, and an error needs a number. The out argument takes "done" from
    // "done\r\n" only when nothing is raised.
    for (const auto& c : cases) {
        ScriptedPeer peer("SFC2.OLE", [&](const GameFrame& r) { return AnswerTo(r, c.answer); });
        AutomationError error;
        auto object = AutomationObject::Create("SFC2.OLE", error);
        ASSERT_TRUE(object) << c.name;
        std::vector<AutomationValue> arguments{qint16{1}, QStringLiteral("m"), QStringLiteral("before")};
        const auto raised = object->Call("FireCommand", arguments, 2000);
        EXPECT_EQ(static_cast<bool>(raised), c.raised) << c.name;
        EXPECT_EQ(std::get<QString>(arguments[2]), c.raised ? QStringLiteral("before") : QStringLiteral("done"))
            << c.name;
    }
}

// Writes the content as raw bytes to the named file in the link folder. The ASSERT inside ends
// only this helper, not the test.
void WriteWindowFile(const std::string& name, const std::string& content)
{
    std::string folder;
    std::string error;
    ASSERT_TRUE(OpenGameLinkFolder(folder, error));
    std::ofstream(GameLinkPath(folder, name), std::ios::binary) << content;
}

TEST(GameTransportWindows, OnlyWindowsOfLiveProcessesAreEnumeratedAndTitlesAreCut)
{
    // Only a.window both names a live process (this one) and ends in .window. Its 300-character
    // title is cut to 255 characters by the count of 256.
    WriteWindowFile("a.window", std::to_string(getpid()) + "\n" + std::string(300, 't'));
    WriteWindowFile("b.window", "999999999\nCreatures 2");     // no such process
    WriteWindowFile("c.window", "garbage");                    // no process line
    WriteWindowFile("d.window", "-1\nCreatures 2");            // not a process id
    WriteWindowFile("e.txt", std::to_string(getpid()) + "\nnot a window");
    std::vector<std::string> titles;
    EnumWindows(
        [&](const WindowHandle& window, long parameter) {
            EXPECT_EQ(parameter, 7);
            titles.push_back(GetWindowTextA(window, 256));
            return true;
        },
        7);
    EXPECT_EQ(titles, std::vector<std::string>{std::string(255, 't')});
}

TEST(GameTransportWindows, TheEnumerationStopsWhenTheCallbackSaysSo)
{
    GameWindowPublication first;
    GameWindowPublication second;
    std::string folder;
    std::string error;
    ASSERT_TRUE(OpenGameLinkFolder(folder, error));
    ASSERT_TRUE(first.Publish(folder, "one", "First", error));
    ASSERT_TRUE(second.Publish(folder, "two", "Second", error));
    int calls = 0;
    // The callback returns false on its first call, so the other publication is never visited.
    // After Withdraw, only one window is left, even though the callback allows five calls.
    EnumWindows([&](const WindowHandle&, long) { return ++calls < 1; }, 0);
    EXPECT_EQ(calls, 1);

    second.Withdraw();
    calls = 0;
    EnumWindows([&](const WindowHandle&, long) { return ++calls < 5; }, 0);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace platform
