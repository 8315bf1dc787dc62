#include "standin_game.h"

#include "standin_queries.h"

#include "platform/qt/game_protocol.h"

#include <cerrno>
#include <cstring>

namespace standin {

namespace gp = platform::gameprotocol;

namespace {

// A queue cap of 1000 entries, used alongside the byte cap; Receive drops a request that would
// pass either one.
constexpr std::size_t kMaxQueued = 1000;
// What a stall may hold back, in request and answer bytes.
constexpr std::size_t kMaxQueuedBytes = 16 * platform::kMaxGameFrameBytes;
// Longer macros are logged cut, with their full length.
constexpr std::size_t kMaxLoggedMacroBytes = 4096;
// These names are compared against request fields without regard to case.
constexpr char kMacroItem[] = "Macro";
constexpr char kDdeApplication[] = "Vivarium";
constexpr char kDdeTopic[] = "Macro";
// Sent with the refusal of an initiate that names another application or topic.
constexpr int kDdeNoApplication = 282;

// What a game's automation server raises for calls it cannot take.
constexpr int kErrorTypeMismatch = 13;
constexpr int kErrorNoSuchMethod = 438;
constexpr int kErrorWrongArguments = 450;
constexpr int kErrorRefused = 1000;
// Sent when a Creatures 2 create names another object.
constexpr int kErrorCannotCreate = 429;

// Compares after ASCII lowering, so "vivarium" matches kDdeApplication.
bool SameName(const std::string& a, const std::string& b)
{
    return AsciiLowered(a) == AsciiLowered(b);
}

// Sums only the field sizes; both queue caps use this measure.
std::size_t BytesOf(const platform::GameFrame& fields)
{
    std::size_t bytes = 0;
    for (const auto& field : fields)
        bytes += field.size();
    return bytes;
}

// For example, a 5000-byte macro is logged as its first 4096 bytes followed by " [cut: 5000 bytes
// in all]".
std::string LoggedMacro(const std::string& macro)
{
    if (macro.size() <= kMaxLoggedMacroBytes)
        return macro;
    return macro.substr(0, kMaxLoggedMacroBytes) + " [cut: " + std::to_string(macro.size()) + " bytes in all]";
}

} // namespace

// The server's callback sends every request to Receive. The half-frame time-out is read from
// options_, which has already been moved in.
StandinGame::StandinGame(Options options, World world)
    : options_(std::move(options)),
      world_(std::move(world)),
      server_([this](const Request& request) { Receive(request); },
              platform::GameEndpointLimits{.halfFrameTimeoutMs = options_.frameTimeoutMs})
{
    // Single-shot, so a stall ends once, when EndStall clears it and works off the queue.
    stallTimer_.setSingleShot(true);
    connect(&stallTimer_, &QTimer::timeout, this, &StandinGame::EndStall);
}

StandinGame::~StandinGame()
{
    if (log_ != nullptr)
        std::fclose(log_);
}

bool StandinGame::Start(std::string& error)
{
    if (!options_.logFile.empty()) {
        // Append mode keeps the macros logged by earlier runs.
        log_ = std::fopen(options_.logFile.c_str(), "ab");
        if (log_ == nullptr) {
            error = "Cannot open the log file '" + options_.logFile + "': " + std::strerror(errno);
            return false;
        }
    }
    const std::string endpoint = options_.game == 1 ? gp::kCreatures1Endpoint : gp::kCreatures2Endpoint;
    if (!server_.Listen(endpoint, error))
        return false;
    // The window named Creatures or Creatures 2 is published in the server's folder only after
    // listening succeeded.
    return window_.Publish(server_.Folder(), endpoint, options_.game == 1 ? "Creatures" : "Creatures 2", error);
}

void StandinGame::Receive(const Request& request)
{
    // The game takes a conversation or hands out its object even while it is
    // busy: what stalls is the work on macros.
    if (AnswerHandshake(request))
        return;
    // A request goes straight to Process only when the game is not stalling and nothing is queued,
    // so it never overtakes queued work.
    if (!stalling_ && queue_.empty()) {
        Process(request);
        return;
    }
    // A peer that keeps sending while the game stalls loses what does not fit.
    const std::size_t bytes = BytesOf(request.arguments);
    // A request past either cap is dropped without any answer.
    if (queue_.size() < kMaxQueued && queuedBytes_ + bytes <= kMaxQueuedBytes) {
        queuedBytes_ += bytes;
        // The request is copied into the closure, so it outlives the callback's argument.
        queue_.push_back({bytes, [this, request] { Process(request); }});
    }
}

bool StandinGame::AnswerHandshake(const Request& request)
{
    const auto& arguments = request.arguments;
    // Creatures 1 accepts an initiate only for exactly the application Vivarium and the topic
    // Macro, in any case. Anything else gets a Nack with a text and kDdeNoApplication.
    if (options_.game == 1 && request.verb == gp::kInitiate) {
        const bool ours = arguments.size() == 2 && SameName(arguments[0], kDdeApplication) &&
                          SameName(arguments[1], kDdeTopic);
        server_.Answer(request, ours ? gp::kAck : gp::kNack,
                       ours ? platform::GameFrame{}
                            : platform::GameFrame{"No foreign application responded to a DDE initiate",
                                                  std::to_string(kDdeNoApplication)});
        return true;
    }
    // Creatures 2 accepts a create only when its one argument names its own endpoint.
    if (options_.game == 2 && request.verb == gp::kCreate) {
        const bool ours = arguments.size() == 1 && SameName(arguments[0], gp::kCreatures2Endpoint);
        server_.Answer(request, ours ? gp::kAck : gp::kError,
                       ours ? platform::GameFrame{}
                            : platform::GameFrame{std::to_string(kErrorCannotCreate),
                                                  "ActiveX component can't create object"});
        return true;
    }
    // Other verbs, including a handshake verb of the other game, go on to the macro work.
    return false;
}

void StandinGame::Process(const Request& request)
{
    if (options_.game == 1)
        ProcessCreatures1(request);
    else
        ProcessCreatures2(request);
}

void StandinGame::ProcessCreatures1(const Request& request)
{
    const bool macroItem = !request.arguments.empty() && SameName(request.arguments[0], kMacroItem);
    // A poke needs the item Macro and the script as its second field. The answer is kept in
    // macroItem_ for a later request.
    if (request.verb == gp::kPoke && macroItem && request.arguments.size() == 2) {
        // A refusing game still logs the macro, but does not run it or change macroItem_.
        if (options_.refuse) {
            Log(request.arguments[1]);
            Answer(request, gp::kNack, {"The game refused the macro."});
            return;
        }
        macroItem_ = Run(request.arguments[1]);
        Answer(request, gp::kAck, {});
    } else if (request.verb == gp::kRequest && macroItem && request.arguments.size() == 1) {
        // The game hands out its text with the terminating NUL of clipboard text.
        Answer(request, gp::kData, {macroItem_ + '\0'});
    } else {
        Answer(request, gp::kNack, {"The game does not know this item or operation."});
    }
}

void StandinGame::ProcessCreatures2(const Request& request)
{
    if (request.verb != gp::kCall || request.arguments.empty()) {
        Answer(request, gp::kError, {std::to_string(kErrorNoSuchMethod), "Object doesn't support this operation"});
        return;
    }
    if (!SameName(request.arguments[0], "FireCommand")) {
        Answer(request, gp::kError,
               {std::to_string(kErrorNoSuchMethod), "Object doesn't support this property or method"});
        return;
    }
    ProcessFireCommand(request);
}

void StandinGame::ProcessFireCommand(const Request& request)
{
    const auto& fields = request.arguments;
    // Expects the method name followed by three type and value pairs: field 2 is echoed back and
    // field 4 is the macro.
    if (fields.size() != 7) {
        Answer(request, gp::kError, {std::to_string(kErrorWrongArguments), "Wrong number of arguments"});
        return;
    }
    if (fields[1] != gp::kTypeI2 || fields[3] != gp::kTypeBstr || fields[5] != gp::kTypeBstr) {
        Answer(request, gp::kError, {std::to_string(kErrorTypeMismatch), "Type mismatch"});
        return;
    }
    const std::string& macro = fields[4];
    if (options_.refuse) {
        Log(macro);
        Answer(request, gp::kError, {std::to_string(kErrorRefused), "The game refused the command."});
        return;
    }
    const std::string reply = Run(macro);
    // The reply echoes the first two arguments and puts the macro's answer in the third.
    Answer(request, gp::kReturn, {gp::kTypeI2, fields[2], gp::kTypeBstr, macro, gp::kTypeBstr, reply});
}

std::string StandinGame::Run(const std::string& macro)
{
    Log(macro);
    // The answer is computed before the macro is applied, so it reflects the world as it was.
    const std::string answer = AnswerMacro(world_, macro);
    if (!ApplyMacro(world_, macro))
        std::fprintf(stderr, "The world is full: the script of this macro was not kept.\n");
    // Only the first macro of the run can start a stall. stallForever starts no timer, so that
    // queue is never worked off.
    if (!ranAMacro_) {
        ranAMacro_ = true;
        if (options_.stallForever) {
            stalling_ = true;
        } else if (options_.stallMs > 0) {
            stalling_ = true;
            stallTimer_.start(options_.stallMs);
        }
    }
    return answer;
}

void StandinGame::Answer(const Request& request, const std::string& verb, const platform::GameFrame& fields)
{
    // While the game stalls, the answer itself is queued with copies of its fields. Its bytes
    // count toward queuedBytes_, but neither cap applies here.
    if (stalling_) {
        const std::size_t bytes = BytesOf(fields);
        queuedBytes_ += bytes;
        queue_.push_back({bytes, [this, request, verb, fields] { Answer(request, verb, fields); }});
        return;
    }
    // If the server does not take the answer, the peer gets a refusal in the game's own style
    // instead: a Nack for Creatures 1, an error for Creatures 2.
    if (!server_.Answer(request, verb, fields)) {
        const bool creatures1 = options_.game == 1;
        server_.Answer(request, creatures1 ? gp::kNack : gp::kError,
                       creatures1 ? platform::GameFrame{"The answer is too long for the link."}
                                  : platform::GameFrame{std::to_string(kErrorRefused),
                                                        "The answer is too long for the link."});
    }
}

void StandinGame::Log(const std::string& received)
{
    const std::string macro = LoggedMacro(received);
    if (log_ != nullptr) {
        // fwrite writes the exact bytes, including any NUL, whereas the %s on stderr stops at the
        // first NUL. Flushing puts each macro in the file at once.
        std::fwrite(macro.data(), 1, macro.size(), log_);
        std::fputc('\n', log_);
        std::fflush(log_);
    }
    if (!options_.quiet)
        std::fprintf(stderr, "macro: %s\n", macro.c_str());
}

void StandinGame::EndStall()
{
    stalling_ = false;
    WorkOffQueue();
}

void StandinGame::WorkOffQueue()
{
    // Entries run in arrival order, and stalling_ is checked again before each one.
    while (!stalling_ && !queue_.empty()) {
        auto next = std::move(queue_.front());
        queue_.pop_front();
        queuedBytes_ -= next.bytes;
        next.run();
    }
}

} // namespace standin
