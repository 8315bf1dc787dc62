/*
 * Runs each connection's requests to a game on a thread of its own, one LinkWorker per connection.
 * Post, called from another thread, appends a request to a queue guarded by lock_ and sets wake_.
 * The worker's thread first waits up to two seconds for the previous link on the same endpoint to
 * end. It then serves the queue in order through a DDE conversation or a COM apartment, writing
 * each reply to the shared pipe as ["answer", key, number, reply...]. After Close, the thread
 * drains what is queued, deletes the worker and lowers the running count.
 */
#include "link_worker.h"

#include "automation_client.h"
#include "dde_client.h"

#include "platform/qt/game_protocol.h"

#include <objbase.h>

namespace winelink {

namespace gp = platform::gameprotocol;

namespace {

// Post refuses a request once 64 are queued or the bytes would pass four frame limits, whichever
// comes first.
constexpr std::size_t kMaxQueuedRequests = 64;
constexpr std::size_t kMaxQueuedBytes = 4 * platform::kMaxGameFrameBytes;
constexpr DWORD kDdeTransactionTimeoutMs = 5000;
constexpr char kAnswer[] = "answer";
constexpr DWORD kPreviousLinkWaitMs = 2000;

// The next worker keeps its own copy of the previous worker's ended event, so the copy stays
// usable after that worker's destructor closes its handle. Returns nullptr for a null handle or
// when duplication fails.
HANDLE Duplicate(HANDLE handle)
{
    HANDLE copy = nullptr;
    if (handle)
        DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
    return copy;
}

// Counts workers from just before their thread is created until each has been deleted.
volatile LONG running = 0;

// Counts only the fields' contents, not any framing, so it matches the bookkeeping in Post and
// NextRequest.
std::size_t BytesOf(const platform::GameFrame& fields)
{
    std::size_t bytes = 0;
    for (const auto& field : fields)
        bytes += field.size();
    return bytes;
}

// The request's first two fields are number and verb; Poke with two arguments therefore needs
// exactly four fields.
bool Has(const platform::GameFrame& request, std::size_t arguments)
{
    return request.size() == 2 + arguments;
}

// The conversation "Vivarium|Macro" of Creatures 1.
platform::GameFrame ServeCreatures1(DdeClient& dde, const platform::GameFrame& request)
{
    const std::string& verb = request[1];
    if (verb == gp::kInitiate && Has(request, 2))
        return dde.Initiate(request[2], request[3]);
    if (verb == gp::kPoke && Has(request, 2))
        return dde.Poke(request[2], request[3]);
    if (verb == gp::kRequest && Has(request, 1))
        return dde.Request(request[2]);
    // Any unknown verb or wrong argument count gets this refusal instead of reaching the game.
    return {gp::kNack, "Foreign application won't perform DDE method or operation", "285"};
}

// The automation object "SFC2.OLE" of Creatures 2.
platform::GameFrame ServeCreatures2(AutomationClient& object, const platform::GameFrame& request)
{
    const std::string& verb = request[1];
    if (verb == gp::kCreate && Has(request, 1))
        return object.Create(request[2]);
    // Three fields are enough: the name at index 2 and any number of arguments, including none,
    // after it.
    if (verb == gp::kCall && request.size() >= 3)
        return object.Call(request[2], platform::GameFrame(request.begin() + 3, request.end()));
    return {gp::kError, "438", "Object doesn't support this property or method"};
}

} // namespace

// A Creatures 1 refusal is a NACK carrying [text, "285"]; any other endpoint gets an error
// carrying ["440", text], so the code comes first there.
platform::GameFrame Refusal(const std::string& endpoint, const std::string& text)
{
    if (endpoint == gp::kCreatures1Endpoint)
        return {gp::kNack, text, "285"};
    return {gp::kError, "440", "Automation error: " + text};
}

LinkWorker::LinkWorker(std::string key, std::string endpoint, FramePipe& pipe, HANDLE previousEnded)
    : key_(std::move(key)),
      endpoint_(std::move(endpoint)),
      pipe_(pipe),
      wake_(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      previousEnded_(Duplicate(previousEnded)),
      ended_(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
    InitializeCriticalSection(&lock_);
}

LinkWorker::~LinkWorker()
{
    // Signals the next worker on this endpoint, which waits on its duplicate of this event, before
    // this handle is closed.
    SetEvent(ended_);
    CloseHandle(ended_);
    if (previousEnded_)
        CloseHandle(previousEnded_);
    CloseHandle(wake_);
    DeleteCriticalSection(&lock_);
}

HANDLE LinkWorker::Ended() const
{
    return ended_;
}

LinkWorker* LinkWorker::Start(std::string key, std::string endpoint, FramePipe& pipe, HANDLE previousEnded)
{
    auto* worker = new LinkWorker(std::move(key), std::move(endpoint), pipe, previousEnded);
    // Incremented before the thread exists, so Running never misses a worker whose thread has
    // started.
    InterlockedIncrement(&running);
    HANDLE thread = CreateThread(nullptr, 0, ThreadMain, worker, 0, nullptr);
    if (!thread) {
        InterlockedDecrement(&running);
        delete worker;
        return nullptr;
    }
    // The thread is never joined; ThreadMain deletes the worker itself.
    CloseHandle(thread);
    return worker;
}

LONG LinkWorker::Running()
{
    return InterlockedCompareExchange(&running, 0, 0);
}

bool LinkWorker::Post(platform::GameFrame request)
{
    const std::size_t bytes = BytesOf(request);
    EnterCriticalSection(&lock_);
    // A request that does not fit is not queued at all, and wake_ is not set.
    const bool fits = queue_.size() < kMaxQueuedRequests && queuedBytes_ + bytes <= kMaxQueuedBytes;
    if (fits) {
        queuedBytes_ += bytes;
        queue_.push_back(std::move(request));
    }
    LeaveCriticalSection(&lock_);
    if (fits)
        SetEvent(wake_);
    return fits;
}

void LinkWorker::Close()
{
    EnterCriticalSection(&lock_);
    closing_ = true;
    LeaveCriticalSection(&lock_);
    SetEvent(wake_);
}

DWORD WINAPI LinkWorker::ThreadMain(void* self)
{
    auto* worker = static_cast<LinkWorker*>(self);
    worker->Serve();
    delete worker;
    InterlockedDecrement(&running);
    return 0;
}

// Waits for the next request while keeping the thread's window messages moving,
// as DDE and a single-threaded apartment need.
bool LinkWorker::NextRequest(platform::GameFrame& request, bool& closed)
{
    for (;;) {
        EnterCriticalSection(&lock_);
        const bool have = !queue_.empty();
        if (have) {
            // Queued requests are still handed out after Close, because the closing flag is only
            // acted on once the queue is empty.
            request = std::move(queue_.front());
            queue_.pop_front();
            queuedBytes_ -= BytesOf(request);
        }
        closed = closing_;
        LeaveCriticalSection(&lock_);
        if (have)
            return true;
        if (closed)
            return false;
        // Returns when wake_ is set or any message arrives; the messages are then pumped before
        // the queue is checked again.
        MsgWaitForMultipleObjects(1, &wake_, FALSE, INFINITE, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

void LinkWorker::Serve()
{
    // If the previous link has not ended after two seconds, this one starts serving anyway.
    if (previousEnded_)
        WaitForSingleObject(previousEnded_, kPreviousLinkWaitMs);
    const auto serveAll = [this](const auto& serveOne) {
        platform::GameFrame request;
        bool closed = false;
        // A request with fewer than two fields has no verb and is dropped without an answer.
        while (NextRequest(request, closed))
            if (request.size() >= 2)
                Answer(request[0], serveOne(request));
    };
    if (endpoint_ == gp::kCreatures1Endpoint) {
        DdeClient dde(kDdeTransactionTimeoutMs);
        serveAll([&dde](const platform::GameFrame& request) { return ServeCreatures1(dde, request); });
        return;
    }
    const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        AutomationClient object;
        serveAll([&object](const platform::GameFrame& request) { return ServeCreatures2(object, request); });
    }
    if (SUCCEEDED(apartment))
        CoUninitialize();
}

void LinkWorker::Answer(const std::string& number, const platform::GameFrame& answer)
{
    platform::GameFrame frame{kAnswer, key_, number};
    frame.insert(frame.end(), answer.begin(), answer.end());
    // When the reply is too big for one frame, only [answer, key, number] is kept and a refusal
    // naming both sizes follows it.
    if (!platform::GameFramePayloadBytes(frame)) {
        const std::string text = "the game's reply (" + std::to_string(BytesOf(answer)) +
                                 " bytes) is too large for the game link, which carries at most " +
                                 std::to_string(platform::kMaxGameFrameBytes) + " bytes.";
        frame.resize(3);
        const platform::GameFrame refusal = Refusal(endpoint_, text);
        frame.insert(frame.end(), refusal.begin(), refusal.end());
    }
    pipe_.Write(frame);
}

} // namespace winelink
