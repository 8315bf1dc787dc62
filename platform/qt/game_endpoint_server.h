#pragma once

#include "game_frame.h"
#include "game_link_lock.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace platform {

struct GameEndpointLimits {
    // Answer bytes a peer may leave unread; an answer past them drops the peer.
    qint64 unreadAnswerBytes = 4 * static_cast<qint64>(kMaxGameFrameBytes);
    // How long a peer may take to send the rest of a frame it has begun.
    int halfFrameTimeoutMs = 5000;
};

// The game's end of an endpoint: listens on a socket in the game link folder and
// hands every whole request frame to a handler, which answers it at once or
// later. A peer that sends a frame that cannot be read is disconnected, and so
// is one that leaves too many answer bytes unread or stops half-way through a frame.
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

    explicit GameEndpointServer(Handler handler, GameEndpointLimits limits = {}, QObject* parent = nullptr);
    ~GameEndpointServer() override;

    // Starts serving endpoint in the game link folder. Refuses when the folder is
    // not private, another process already serves the endpoint, or a file that
    // is no socket is in its place, which is left as it is. The endpoint's
    // lock is held while it is served, so that only its server ever clears a
    // socket that a game left behind.
    bool Listen(const std::string& endpoint, std::string& error);

    // Answers one request; nothing happens when its peer has gone meanwhile.
    // False when the answer does not fit in a frame: nothing was sent.
    bool Answer(const Request& request, const std::string& verb, const GameFrame& fields);

    // Called with a connection's number once its peer has gone or been dropped.
    void OnPeerGone(std::function<void(quint64 connection)> farewell) { farewell_ = std::move(farewell); }

    const std::string& Folder() const { return folder_; }
    const std::string& SocketPath() const { return socketPath_; }
    const std::string& LockPath() const { return lock_.Path(); }

private:
    void AcceptConnections();
    void ReadFrom(quint64 connection);
    void Forget(quint64 connection);
    void Drop(quint64 connection, const char* reason);
    void WatchHalfFrame(quint64 connection, bool finishedAFrame);

    struct Peer {
        QPointer<QLocalSocket> socket;
        GameFrameReader reader;
        QPointer<QTimer> halfFrameTimer;
    };

    Handler handler_;
    std::function<void(quint64)> farewell_;
    GameEndpointLimits limits_;
    QLocalServer* server_ = nullptr;
    std::map<quint64, Peer> peers_;
    quint64 nextConnection_ = 1;
    std::string folder_;
    std::string socketPath_;
    GameLinkLock lock_; // let go of after the server has closed, in the destructor
};

} // namespace platform
