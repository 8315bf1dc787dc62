#pragma once

#include "game_frame.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace platform {

// The game's end of an endpoint: listens on a socket in the game link folder and
// hands every whole request frame to a handler, which answers it at once or
// later. A peer that sends a frame that cannot be read is disconnected.
class GameEndpointServer : public QObject {
    Q_OBJECT

public:
    struct Request {
        quint64 connection = 0;
        std::string number;
        std::string verb;
        GameFrame arguments;
    };
    using Handler = std::function<void(const Request&)>;

    explicit GameEndpointServer(Handler handler, QObject* parent = nullptr);
    ~GameEndpointServer() override;

    // Starts serving endpoint in the game link folder. Refuses when the folder is
    // not private or another process already serves the endpoint.
    bool Listen(const std::string& endpoint, std::string& error);

    // Answers one request; nothing happens when its peer has gone meanwhile.
    // False when the answer does not fit in a frame: nothing was sent.
    bool Answer(const Request& request, const std::string& verb, const GameFrame& fields);

    const std::string& Folder() const { return folder_; }
    const std::string& SocketPath() const { return socketPath_; }

private:
    void AcceptConnections();
    void ReadFrom(quint64 connection);
    void Forget(quint64 connection);

    struct Peer {
        QPointer<QLocalSocket> socket;
        GameFrameReader reader;
    };

    Handler handler_;
    QLocalServer* server_ = nullptr;
    std::map<quint64, Peer> peers_;
    quint64 nextConnection_ = 1;
    std::string folder_;
    std::string socketPath_;
};

} // namespace platform
