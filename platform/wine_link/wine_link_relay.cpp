/*
 * Relays requests between the local game endpoints and the Windows bridge running as a child
 * process. A client request becomes [key, endpoint, number, verb, args...] on the bridge's
 * standard input, where the key is the endpoint name, a slash and the connection number. A
 * departing client becomes a "close" frame. Frames read from the bridge's output either route an
 * answer back to its connection by parsing the key, or publish or withdraw the game's window
 * title. When the bridge ends, every window title is withdrawn and the application exits with a
 * nonzero code.
 */
#include "wine_link_relay.h"

#include "platform/qt/game_link_folder.h"
#include "platform/qt/game_protocol.h"

#include <QCoreApplication>

#include <charconv>
#include <cstdio>

namespace platform {

namespace gp = gameprotocol;

namespace {

// What may wait for the bridge to read it before new requests are refused.
constexpr qint64 kMaxUnsentBytes = 8 * static_cast<qint64>(kMaxGameFrameBytes);
constexpr char kAnswer[] = "answer";
constexpr char kWindow[] = "window";
constexpr char kClose[] = "close";

// Connection 7 on an endpoint yields the endpoint's name followed by "/7"; TakeBridgeFrame splits
// at the last slash to get both parts back.
std::string KeyOf(const std::string& endpoint, quint64 connection)
{
    return endpoint + "/" + std::to_string(connection);
}

} // namespace

struct WineLinkRelay::Endpoint {
    template <typename Handler>
    Endpoint(std::string endpointName, Handler handler) : name(std::move(endpointName)), server(std::move(handler))
    {
    }
    std::string name;
    GameEndpointServer server;
    GameWindowPublication window;
};

WineLinkRelay::WineLinkRelay(QStringList bridgeCommand) : bridgeCommand_(std::move(bridgeCommand))
{
    const std::string names[2] = {gp::kCreatures1Endpoint, gp::kCreatures2Endpoint};
    for (int i = 0; i < 2; ++i) {
        // The handlers look up endpoints_[i] each time they are called, not when they are made,
        // because the Endpoint being built is not yet stored there.
        endpoints_[i] = std::make_unique<Endpoint>(names[i], [this, i](const Request& request) {
            FromClient(*endpoints_[i], request);
        });
        endpoints_[i]->server.OnPeerGone([this, i](quint64 connection) { ClientGone(*endpoints_[i], connection); });
    }
    // The bridge's standard error goes straight to the relay's, so its standard output carries
    // only frames.
    bridge_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&bridge_, &QProcess::readyReadStandardOutput, this, &WineLinkRelay::ReadBridge);
    connect(&bridge_, &QProcess::finished, this, &WineLinkRelay::BridgeEnded);
}

WineLinkRelay::~WineLinkRelay()
{
    // Disconnecting first keeps the finished signal from reaching BridgeEnded, which would exit
    // the application during teardown.
    disconnect(&bridge_, nullptr, this, nullptr);
    if (bridge_.state() != QProcess::NotRunning) {
        // Closing the bridge's input lets it see the end of requests. It gets three seconds to
        // finish before it is killed.
        bridge_.closeWriteChannel();
        if (!bridge_.waitForFinished(3000))
            bridge_.kill();
        bridge_.waitForFinished(1000);
    }
}

bool WineLinkRelay::Serve(std::string& error)
{
    std::string folder;
    if (!OpenGameLinkFolder(folder, error))
        return false;
    // The folder lock is taken before any endpoint listens, so a second relay fails before
    // touching the sockets.
    switch (linkLock_.Take(folder, "drovane-wine-link", error)) {
    case GameLinkLock::Outcome::Taken: break;
    case GameLinkLock::Outcome::HeldByAnother:
        error = "Another drovane-wine-link already serves the games in '" + folder + "'; this one ends.";
        return false;
    case GameLinkLock::Outcome::Failed: return false;
    }
    for (auto& endpoint : endpoints_)
        if (!endpoint->server.Listen(endpoint->name, error))
            return false;
    return true;
}

bool WineLinkRelay::StartBridge(std::string& error)
{
    if (bridgeCommand_.isEmpty()) {
        error = "No bridge program was given.";
        return false;
    }
    bridge_.start(bridgeCommand_.front(), bridgeCommand_.mid(1));
    if (!bridge_.waitForStarted(10000)) {
        error = "Cannot start the bridge '" + bridgeCommand_.join(QLatin1Char(' ')).toStdString() +
                "': " + bridge_.errorString().toStdString();
        return false;
    }
    return true;
}

std::vector<std::string> WineLinkRelay::FilesToRemove() const
{
    std::vector<std::string> files;
    for (const auto& endpoint : endpoints_) {
        files.push_back(endpoint->server.SocketPath());
        files.push_back(GameWindowFile(endpoint->server.Folder(), endpoint->name));
        files.push_back(endpoint->server.LockPath());
    }
    files.push_back(linkLock_.Path());
    return files;
}

void WineLinkRelay::FromClient(Endpoint& endpoint, const Request& request)
{
    GameFrame frame{KeyOf(endpoint.name, request.connection), endpoint.name, request.number, request.verb};
    frame.insert(frame.end(), request.arguments.begin(), request.arguments.end());
    // The checks run in order: no bridge, then more than eight frames' worth still unsent, then a
    // frame that cannot be encoded.
    if (bridge_.state() != QProcess::Running)
        Refuse(endpoint, request, "the Wine bridge is not running.");
    else if (bridge_.bytesToWrite() > kMaxUnsentBytes)
        Refuse(endpoint, request, "the Wine bridge is still busy with earlier requests.");
    else if (!SendToBridge(frame))
        Refuse(endpoint, request, "the text is too long for the game link.");
}

void WineLinkRelay::ClientGone(Endpoint& endpoint, quint64 connection)
{
    if (bridge_.state() == QProcess::Running)
        SendToBridge({KeyOf(endpoint.name, connection), endpoint.name, "", kClose});
}

bool WineLinkRelay::SendToBridge(const GameFrame& frame)
{
    const auto bytes = EncodeGameFrame(frame);
    // Encoding fails for a frame too large for the link, and then nothing is written.
    if (!bytes)
        return false;
    bridge_.write(bytes->data(), static_cast<qint64>(bytes->size()));
    return true;
}

void WineLinkRelay::Refuse(Endpoint& endpoint, const Request& request, const std::string& text)
{
    // The relay's own refusals mirror the bridge's Refusal: a NACK with text for Creatures 1,
    // otherwise error "440".
    if (endpoint.name == gp::kCreatures1Endpoint)
        endpoint.server.Answer(request, gp::kNack, {"The game link cannot go on: " + text});
    else
        endpoint.server.Answer(request, gp::kError, {"440", "Automation error: " + text});
}

WineLinkRelay::Endpoint* WineLinkRelay::Find(const std::string& name)
{
    for (auto& endpoint : endpoints_)
        if (endpoint->name == name)
            return endpoint.get();
    return nullptr;
}

void WineLinkRelay::ReadBridge()
{
    const QByteArray bytes = bridge_.readAllStandardOutput();
    fromBridge_.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // One read may hold several frames or only part of one; the reader keeps the remainder for the
    // next read.
    while (auto frame = fromBridge_.Next())
        TakeBridgeFrame(*frame);
    if (fromBridge_.Broken()) {
        std::fprintf(stderr, "drovane-wine-link: the bridge's output could not be read; ending.\n");
        // Killing the bridge leads on to its finished signal and so to BridgeEnded.
        bridge_.kill();
    }
}

void WineLinkRelay::TakeBridgeFrame(const GameFrame& frame)
{
    // A window frame is [window, endpoint, title]; an empty title means the window has gone, and
    // an unknown endpoint is ignored.
    if (frame.size() == 3 && frame[0] == kWindow) {
        Endpoint* endpoint = Find(frame[1]);
        std::string error;
        if (!endpoint)
            return;
        if (frame[2].empty())
            endpoint->window.Withdraw();
        else if (!endpoint->window.Publish(endpoint->server.Folder(), endpoint->name, frame[2], error))
            std::fprintf(stderr, "drovane-wine-link: %s\n", error.c_str());
        return;
    }
    // An answer frame needs at least [answer, key, number, verb]; anything shorter is ignored
    // silently.
    if (frame.size() < 4 || frame[0] != kAnswer)
        return;
    const std::string& key = frame[1];
    const auto slash = key.rfind('/');
    Endpoint* endpoint = slash == std::string::npos ? nullptr : Find(key.substr(0, slash));
    quint64 connection = 0;
    const auto* digits = key.data() + slash + 1;
    // An unknown endpoint or a non-numeric connection number drops the answer.
    if (!endpoint || std::from_chars(digits, key.data() + key.size(), connection).ec != std::errc())
        return;
    // Only the connection and the number are filled in to address the reply.
    Request request{connection, frame[2], {}, {}};
    endpoint->server.Answer(request, frame[3], GameFrame(frame.begin() + 4, frame.end()));
}

void WineLinkRelay::BridgeEnded(int exitCode, QProcess::ExitStatus status)
{
    for (auto& endpoint : endpoints_)
        endpoint->window.Withdraw();
    std::fprintf(stderr, "drovane-wine-link: the bridge ended (%s %d).\n",
                 status == QProcess::NormalExit ? "exit code" : "signal", exitCode);
    // An exit code of 0 becomes 1, so the relay never reports success when its bridge has ended.
    QCoreApplication::exit(exitCode == 0 ? 1 : exitCode);
}

} // namespace platform
