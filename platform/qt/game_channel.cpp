#include "game_channel.h"

#include "game_link_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace platform {

GameChannel::Outcome GameChannel::Connect(const std::string& endpoint, int timeoutMs)
{
    Close();
    std::string folder;
    std::string error;
    if (!OpenGameLinkFolder(folder, error))
        return {Status::FolderRefused, error};
    socket_.connectToServer(QString::fromStdString(GameLinkPath(folder, endpoint)));
    if (socket_.waitForConnected(timeoutMs))
        return {};
    const auto socketError = socket_.error();
    const std::string text = socket_.errorString().toStdString();
    socket_.abort();
    switch (socketError) {
    case QLocalSocket::ServerNotFoundError:
    case QLocalSocket::ConnectionRefusedError:
        return {Status::NoEndpoint, text};
    case QLocalSocket::SocketTimeoutError:
        return {Status::TimedOut, text};
    default:
        return {Status::Failed, text};
    }
}

GameChannel::Outcome GameChannel::Transact(const std::string& verb, const GameFrame& arguments, int timeoutMs,
                                           GameFrame& answer)
{
    if (!Connected())
        return {Status::Lost, "The link to the game is not open."};
    const std::string number = std::to_string(nextTransaction_++);
    GameFrame fields{number, verb};
    fields.insert(fields.end(), arguments.begin(), arguments.end());
    const auto frame = EncodeGameFrame(fields);
    if (!frame)
        return {Status::TooLong, "The text is too long for the game link."};

    socket_.write(frame->data(), static_cast<qint64>(frame->size()));
    if (Outcome sent = SendWhatIsLeft(timeoutMs); !sent.Ok())
        return sent;
    // The game's time to answer runs from the moment the whole request has
    // left: what this thread did before (a window repainting, say) is not the
    // game's delay, nor is a repaint that held the thread while the answer came.
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (ReadAnswer(number, answer))
            return {};
        if (reader_.Broken())
            return {Status::Garbled, "The game's answer could not be read."};
        if (!Connected() && socket_.bytesAvailable() == 0)
            return {Status::Lost, "The game closed the link."};
        if (deadline.hasExpired()) {
            socket_.waitForReadyRead(0);
            if (ReadAnswer(number, answer))
                return {};
            return {Status::TimedOut, "The game did not answer in time."};
        }
        WaitForNews(deadline, Waiting::ToRead);
    }
}

// The bytes go to the system at once as far as it takes them; the rest waits
// for the game to read. The time runs anew whenever some of them have left, so
// only a game that takes nothing for that long is given up on.
GameChannel::Outcome GameChannel::SendWhatIsLeft(int timeoutMs)
{
    socket_.flush();
    QDeadlineTimer deadline(timeoutMs);
    for (qint64 left = socket_.bytesToWrite(); left > 0; left = socket_.bytesToWrite()) {
        if (!Connected())
            return {Status::Lost, "The game closed the link."};
        if (deadline.hasExpired() && !socket_.flush())
            return {Status::TimedOut, "The game did not take the message in time."};
        WaitForNews(deadline, Waiting::ToWrite);
        if (socket_.bytesToWrite() < left)
            deadline.setRemainingTime(timeoutMs);
    }
    return {};
}

void GameChannel::WaitForNews(const QDeadlineTimer& deadline, Waiting waiting)
{
    const int timeoutMs = static_cast<int>(deadline.remainingTime());
    const QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        if (waiting == Waiting::ToWrite)
            socket_.waitForBytesWritten(timeoutMs);
        else
            socket_.waitForReadyRead(timeoutMs);
        return;
    }
    // The thread's events run meanwhile, so that windows repaint while a game
    // takes its time; keeping input out of them is the caller's affair.
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket_, &QLocalSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(&socket_, &QLocalSocket::bytesWritten, &loop, &QEventLoop::quit);
    QObject::connect(&socket_, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket_, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    timer.start(std::max(timeoutMs, 0));
    loop.exec();
}

bool GameChannel::ReadAnswer(const std::string& number, GameFrame& answer)
{
    const QByteArray bytes = socket_.readAll();
    reader_.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    while (auto frame = reader_.Next()) {
        // Answers to transactions given up earlier are dropped here.
        if (frame->size() >= 2 && (*frame)[0] == number) {
            answer.assign(frame->begin() + 1, frame->end());
            return true;
        }
    }
    return false;
}

void GameChannel::Close()
{
    socket_.abort();
    reader_ = GameFrameReader{};
}

bool GameChannel::Connected() const
{
    return socket_.state() == QLocalSocket::ConnectedState;
}

} // namespace platform
