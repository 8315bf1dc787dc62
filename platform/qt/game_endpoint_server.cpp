/*
 * Serves one game endpoint on a local socket. Listen checks the game link folder, takes the
 * endpoint's lock, clears a socket left by an ended game and starts listening. Each accepted
 * connection gets a number and a Peer in peers_ with its own frame reader and a single-shot timer.
 * ReadFrom turns its bytes into Requests for the handler, and Answer sends back a frame tagged
 * with the request's number. A connection leaves peers_ only through Forget, on disconnect or
 * through Drop, and the farewell callback learns of it afterwards.
 */
#include "game_endpoint_server.h"

#include "game_link_folder.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Waits up to one second; a connection means a live server stands behind the socket.
bool SomeoneServes(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool connected = probe.waitForConnected(1000);
    probe.abort();
    return connected;
}

} // namespace

GameEndpointServer::GameEndpointServer(Handler handler, GameEndpointLimits limits, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), limits_(limits), server_(new QLocalServer(this))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &GameEndpointServer::AcceptConnections);
}

GameEndpointServer::~GameEndpointServer()
{
    // Closing here, in the body, ends the serving before the members are destroyed, so lock_ is
    // let go of only once the socket is no longer served.
    if (server_->isListening())
        server_->close();
}

bool GameEndpointServer::Listen(const std::string& endpoint, std::string& error)
{
    if (!OpenGameLinkFolder(folder_, error))
        return false;
    socketPath_ = GameLinkPath(folder_, endpoint);
    const QString path = QString::fromStdString(socketPath_);
    const std::string anotherServes = "Another game already serves '" + socketPath_ + "'.";
    // The lock comes before anything at socketPath_ is touched, so of two servers starting at once
    // only one reaches the unlink below.
    switch (lock_.Take(folder_, endpoint, error)) {
    case GameLinkLock::Outcome::Taken: break;
    case GameLinkLock::Outcome::HeldByAnother: error = anotherServes; return false;
    case GameLinkLock::Outcome::Failed: return false;
    }
    // lstat judges a symbolic link itself rather than its target, so a link fails S_ISSOCK and is
    // refused.
    if (struct stat info {}; ::lstat(socketPath_.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) {
            error = "'" + socketPath_ + "' is in the way: it is no game's socket, so it was left as it is. "
                    "Move it away, and start again.";
            return false;
        }
        // A program that serves without taking the lock.
        if (SomeoneServes(path)) {
            error = anotherServes;
            return false;
        }
        // The socket of a game that ended without tidying up.
        ::unlink(socketPath_.c_str());
    }
    if (!server_->listen(path)) {
        error = "Cannot serve '" + socketPath_ + "': " + server_->errorString().toStdString();
        return false;
    }
    return true;
}

void GameEndpointServer::AcceptConnections()
{
    // One newConnection signal may stand for several pending connections, hence the loop.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        const quint64 connection = nextConnection_++;
        Peer& peer = peers_[connection];
        peer.socket = socket;
        // The timer is the socket's child and goes with it; Peer holds both through QPointer,
        // which turns null once they are deleted.
        peer.halfFrameTimer = new QTimer(socket);
        peer.halfFrameTimer->setSingleShot(true);
        connect(peer.halfFrameTimer, &QTimer::timeout, this,
                [this, connection] { Drop(connection, "it sent part of a frame and then nothing"); });
        connect(socket, &QLocalSocket::readyRead, this, [this, connection] { ReadFrom(connection); });
        connect(socket, &QLocalSocket::disconnected, this, [this, connection] { Forget(connection); });
        // Reads at once, in case bytes arrived before readyRead was connected.
        ReadFrom(connection);
    }
}

void GameEndpointServer::ReadFrom(quint64 connection)
{
    auto found = peers_.find(connection);
    // A readyRead can still arrive after Forget erased the peer.
    if (found == peers_.end() || !found->second.socket)
        return;
    const QByteArray bytes = found->second.socket->readAll();
    found->second.reader.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    std::vector<Request> requests;
    bool finishedAFrame = false;
    while (auto frame = found->second.reader.Next()) {
        finishedAFrame = true;
        // A frame without a number and a verb is skipped, but the stream stays usable and the
        // frame still counts as finished for the timer.
        if (frame->size() < 2)
            continue;
        // Requests are handed over only after this loop, since the handler may answer, an answer
        // may Drop the peer, and that would invalidate found.
        requests.push_back({connection, (*frame)[0], (*frame)[1], GameFrame(frame->begin() + 2, frame->end())});
    }
    if (found->second.reader.Broken()) {
        // No request from this read reaches the handler, not even one decoded before the broken
        // frame.
        found->second.socket->abort();
        return;
    }
    WatchHalfFrame(connection, finishedAFrame);
    // The handler may answer, and so touch peers_, for every request.
    for (const auto& request : requests)
        handler_(request);
}

bool GameEndpointServer::Answer(const Request& request, const std::string& verb, const GameFrame& fields)
{
    GameFrame frame{request.number, verb};
    frame.insert(frame.end(), fields.begin(), fields.end());
    const auto bytes = EncodeGameFrame(frame);
    // An oversized answer is refused before the peer is looked up, so it returns false even for a
    // peer that is gone.
    if (!bytes)
        return false;
    auto found = peers_.find(request.connection);
    if (found == peers_.end() || !found->second.socket)
        return true;
    QLocalSocket& socket = *found->second.socket;
    // With the default limits: 4,000,000 bytes still queued plus a 300,000-byte answer makes
    // 4,300,000, past 4,194,304, so the peer is dropped and nothing is written.
    if (socket.bytesToWrite() + static_cast<qint64>(bytes->size()) > limits_.unreadAnswerBytes) {
        Drop(request.connection, "it leaves its answers unread");
        return true;
    }
    socket.write(bytes->data(), static_cast<qint64>(bytes->size()));
    return true;
}

// The time-out runs from the first byte of a frame, so a peer cannot keep a
// half frame alive by sending a byte now and then.
void GameEndpointServer::WatchHalfFrame(quint64 connection, bool finishedAFrame)
{
    auto found = peers_.find(connection);
    if (found == peers_.end() || !found->second.halfFrameTimer)
        return;
    QTimer& timer = *found->second.halfFrameTimer;
    // A timer started by an earlier byte keeps running: bytes at 0 s and 3 s still see the peer
    // dropped at 5 s. A frame finished in this read restarts the count, since the bytes left over
    // begin a new frame.
    if (!found->second.reader.HoldsPartOfAFrame())
        timer.stop();
    else if (finishedAFrame || !timer.isActive())
        timer.start(limits_.halfFrameTimeoutMs);
}

void GameEndpointServer::Drop(quint64 connection, const char* reason)
{
    auto found = peers_.find(connection);
    if (found == peers_.end())
        return;
    std::fprintf(stderr, "Dropped a peer of '%s': %s.\n", socketPath_.c_str(), reason);
    // The socket is saved before Forget erases the Peer that holds it. It is aborted only
    // afterwards, so any disconnected signal that abort raises finds no peer.
    const QPointer<QLocalSocket> socket = found->second.socket;
    Forget(connection);
    if (socket)
        socket->abort();
}

void GameEndpointServer::Forget(quint64 connection)
{
    auto found = peers_.find(connection);
    if (found == peers_.end())
        return;
    // deleteLater, because Forget may run inside a signal of that very socket.
    if (found->second.socket)
        found->second.socket->deleteLater();
    peers_.erase(found);
    // Called after the erase, so the callback already sees the peer gone.
    if (farewell_)
        farewell_(connection);
}

} // namespace platform
