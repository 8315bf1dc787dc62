#pragma once

#include "platform/qt/game_endpoint_server.h"
#include "platform/qt/game_frame.h"
#include "platform/qt/game_link_lock.h"
#include "platform/qt/game_windows.h"

#include <QObject>
#include <QProcess>
#include <QStringList>

#include <memory>
#include <string>

namespace platform {

// The Linux half of the Wine game link. It serves the tool set's game endpoints
// in the user's own link folder and passes every request to the Windows bridge,
// which it runs as its child and talks to over the child's standard input and
// output; no network port is opened. It publishes each game's window title
// while the bridge sees that window.
class WineLinkRelay : public QObject {
public:
    explicit WineLinkRelay(QStringList bridgeCommand);
    ~WineLinkRelay() override;

    // Serves both endpoints; false and a message otherwise. One relay serves
    // a link folder: another started there meanwhile refuses, touching nothing.
    bool Serve(std::string& error);
    // Starts the bridge that answers for them; false and a message otherwise.
    bool StartBridge(std::string& error);

    // The paths to remove should the relay be ended by a signal.
    std::vector<std::string> FilesToRemove() const;

private:
    struct Endpoint;
    using Request = GameEndpointServer::Request;

    void FromClient(Endpoint& endpoint, const Request& request);
    void ClientGone(Endpoint& endpoint, quint64 connection);
    void ReadBridge();
    void TakeBridgeFrame(const GameFrame& frame);
    void BridgeEnded(int exitCode, QProcess::ExitStatus status);
    bool SendToBridge(const GameFrame& frame);
    void Refuse(Endpoint& endpoint, const Request& request, const std::string& text);
    Endpoint* Find(const std::string& name);

    QStringList bridgeCommand_;
    GameLinkLock linkLock_; // held until the endpoints are gone
    QProcess bridge_;
    GameFrameReader fromBridge_;
    std::unique_ptr<Endpoint> endpoints_[2];
};

} // namespace platform
