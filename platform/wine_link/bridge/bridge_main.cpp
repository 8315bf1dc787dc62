// The Windows half of the Wine game link. It runs in the games' Wine prefix,
// started by the Linux relay that serves the tool set's game endpoints, and
// speaks game frames with it over its standard input and output:
//   in:  key endpoint number verb arguments...   one request of one connection
//        key endpoint "" close                    that connection has ended
//   out: answer key number verb fields...         the answer to a request
//        window endpoint title                    a game's window (empty: gone)
// Each connection gets a DDE conversation or an automation object of its own.

#include "frame_pipe.h"
#include "game_window_watch.h"
#include "link_worker.h"

#include "platform/qt/game_protocol.h"

#include <windows.h>

#include <map>
#include <string>

namespace {

namespace gp = platform::gameprotocol;

constexpr LONG kMaxLinks = 16;
constexpr char kClose[] = "close";

void Say(const char* text)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, lstrlenA(text), &written, nullptr);
}

bool KnownEndpoint(const std::string& endpoint)
{
    return endpoint == gp::kCreatures1Endpoint || endpoint == gp::kCreatures2Endpoint;
}

class Bridge {
public:
    explicit Bridge(winelink::FramePipe& pipe) : pipe_(pipe) {}

    void Take(platform::GameFrame frame)
    {
        if (frame.size() < 4 || !KnownEndpoint(frame[1]))
            return;
        const std::string key = frame[0];
        const std::string endpoint = frame[1];
        auto found = workers_.find(key);
        if (frame[3] == kClose) {
            if (found != workers_.end()) {
                found->second->Close();
                workers_.erase(found);
            }
            return;
        }
        if (found == workers_.end()) {
            winelink::LinkWorker* worker = nullptr;
            HANDLE& lastEnded = lastEnded_[endpoint];
            if (winelink::LinkWorker::Running() < kMaxLinks)
                worker = winelink::LinkWorker::Start(key, endpoint, pipe_, lastEnded);
            if (!worker) {
                Refuse(key, frame[2], winelink::Refusal(endpoint, "too many links to the game are open."));
                return;
            }
            RememberEnded(lastEnded, worker->Ended());
            found = workers_.emplace(key, worker).first;
        }
        const std::string number = frame[2];
        if (!found->second->Post(platform::GameFrame(frame.begin() + 2, frame.end())))
            Refuse(key, number, winelink::Refusal(endpoint, "the game is still busy with earlier requests."));
    }

private:
    // Keeps a handle of its own to the newest worker's event, which outlives it.
    static void RememberEnded(HANDLE& kept, HANDLE ended)
    {
        if (kept)
            CloseHandle(kept);
        kept = nullptr;
        DuplicateHandle(GetCurrentProcess(), ended, GetCurrentProcess(), &kept, 0, FALSE, DUPLICATE_SAME_ACCESS);
    }

    void Refuse(const std::string& key, const std::string& number, const platform::GameFrame& answer)
    {
        platform::GameFrame frame{"answer", key, number};
        frame.insert(frame.end(), answer.begin(), answer.end());
        pipe_.Write(frame);
    }

    winelink::FramePipe& pipe_;
    std::map<std::string, winelink::LinkWorker*> workers_;
    std::map<std::string, HANDLE> lastEnded_;
};

} // namespace

int main()
{
    winelink::FramePipe pipe(GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE));
    if (!winelink::StartGameWindowWatch(pipe)) {
        Say("drovane wine bridge: cannot start the window watch.\n");
        return 1;
    }
    Bridge bridge(pipe);
    platform::GameFrame frame;
    while (pipe.Read(frame))
        bridge.Take(std::move(frame));
    // The relay has gone: whatever links are open go with the process.
    ExitProcess(0);
}
