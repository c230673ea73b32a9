#include "platform/ConfinedScript.h"

#include "platform/CompiledScript.h"
#include "platform/ConfinedProtocol.h"
#include "platform/FileNames.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono;

namespace {

// The runner's CPU time is capped as well, in case this process can no longer end it; it is
// restarted between batches once it has used half of that.
qint64 cpuBackstopSeconds(const CodeBudget& budget)
{
    return std::max<qint64>(60, qint64(std::ceil(budget.seconds)) * 6);
}

// How long a runner may take to load its script and lock itself down: not user code, so not
// counted against a budget, but a runner that never gets ready must not hang the program.
constexpr auto startTimeLimit = seconds(60);

ValueMap failure(int number, const QString& message)
{
    return {{ScriptError::messageKey, message},
            {ScriptError::briefMessageKey, message},
            {ScriptError::numberKey, Number::fromInt(number)}};
}

QString budgetSeconds(double seconds)
{
    return QString::number(seconds, 'g', 6);
}

// The CPU seconds the process `pid` has used, from /proc; 0 when it cannot be read.
double cpuSecondsOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which ends at the last ')': utime and stime are the
    // 12th and 13th of them.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

} // namespace

// ---- The runner process ---------------------------------------------------------------------

struct ConfinedScript::Runner {
    pid_t pid = -1;
    int socket = -1;
    double cpuBackstop = 0;

    ~Runner()
    {
        if (socket >= 0)
            ::close(socket);
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }

    /// How the runner ended, once it has: reaps it.
    int reapedStatus()
    {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
        return status;
    }

    /// Starts the runner of `scriptPath` with `budget`; null when it cannot be started.
    static std::unique_ptr<Runner> spawn(const QString& runnerPath, const QString& scriptPath, const CodeBudget& budget);

    enum class Read { Done, Ended, TimedOut, Stopped, Unreadable };
    /// Sends the frames of `requests` requests, which `request` makes one by one, and hands each of
    /// `replies` replies in turn to `reply`, all before `deadline`. Two requests are out at most:
    /// the runner works on one while the next is on its way, and since nothing here waits on a
    /// full socket, a runner that waits for its reply to be read is never kept waiting. Stopped
    /// when `reply` says so; `inFlight` then says whether a request is left unanswered.
    Read converse(steady_clock::time_point deadline, qsizetype requests, qsizetype replies,
                  const std::function<QByteArray(qsizetype)>& request, const std::function<Answered(const QByteArray&)>& reply,
                  bool& inFlight)
    {
        constexpr qsizetype window = 2;
        QByteArray outgoing, incoming;
        qsizetype written = 0, sent = 0, answered = 0;
        inFlight = false;
        while (answered < replies) {
            if (written == outgoing.size() && sent < requests && sent - answered < window) {
                outgoing = ConfinedProtocol::framed(request(sent++));
                written = 0;
                if (outgoing.isEmpty())
                    return Read::Ended;
            }
            const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
            if (left <= 0)
                return Read::TimedOut;
            const bool sending = written < outgoing.size();
            pollfd ready{socket, short(POLLIN | (sending ? POLLOUT : 0)), 0};
            const int polled = ::poll(&ready, 1, int(std::min<qint64>(left, 1000 * 1000)));
            if (polled <= 0)
                continue;
            if (sending && (ready.revents & POLLOUT)) {
                const ssize_t put = ::send(socket, outgoing.constData() + written, std::size_t(outgoing.size() - written),
                                           MSG_DONTWAIT | MSG_NOSIGNAL);
                if (put < 0 && errno != EINTR && errno != EAGAIN)
                    return Read::Ended;
                written += std::max<ssize_t>(put, 0);
            }
            if (!(ready.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char chunk[65536];
            const ssize_t got = ::recv(socket, chunk, sizeof chunk, MSG_DONTWAIT);
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (got <= 0)
                return Read::Ended;
            incoming.append(chunk, got);
            bool broken = false;
            while (const auto frame = ConfinedProtocol::takeFrame(incoming, broken)) {
                const Answered taken = reply(*frame);
                ++answered;
                inFlight = sent > answered || written < outgoing.size();
                if (taken != Answered::Taken)
                    return taken == Answered::Stop ? Read::Stopped : Read::Unreadable;
            }
            if (broken)
                return Read::Ended;
        }
        return Read::Done;
    }

    /// Reads one frame before `deadline`.
    Read readFrame(steady_clock::time_point deadline, QByteArray& payload)
    {
        bool inFlight = false;
        return converse(deadline, 0, 1, nullptr, [&](const QByteArray& frame) {
            payload = frame;
            return Answered::Taken;
        }, inFlight);
    }
};

// Starts the runner with one end of a socket pair as its standard input; its standard output
// and error go nowhere: replies and the reason it cannot start travel on the socket, and what
// user code or Perl writes there (a warning, "Out of memory!") is no message of ours.
std::unique_ptr<ConfinedScript::Runner> ConfinedScript::Runner::spawn(const QString& runnerPath, const QString& scriptPath,
                                                    const CodeBudget& budget)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return nullptr;
    auto runner = std::make_unique<Runner>();
    runner->socket = ends[0];
    runner->cpuBackstop = double(cpuBackstopSeconds(budget));

    const QByteArray program = textToFileName(runnerPath);
    const QByteArray script = textToFileName(scriptPath);
    const QByteArray memory = QByteArray::number(budget.mebibytes);
    const QByteArray cpu = QByteArray::number(cpuBackstopSeconds(budget));
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(script.constData()),
                    const_cast<char*>(memory.constData()), const_cast<char*>(cpu.constData()), nullptr};
    char* environment[] = {nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environment);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (spawned != 0)
        return nullptr;
    runner->pid = pid;
    return runner;
}

// ---- ConfinedScript -----------------------------------------------------------------------

ConfinedScript::ConfinedScript(QString runnerPath, QString scriptPath, CodeBudget budget)
    : runnerPath_(std::move(runnerPath)), scriptPath_(std::move(scriptPath)), budget_(budget),
      timeLeft_(duration_cast<steady_clock::duration>(duration<double>(budget.seconds)))
{
}

ConfinedScript::~ConfinedScript() = default;

void ConfinedScript::setBudget(const CodeBudget& budget)
{
    const std::lock_guard lock(calls_);
    if (budget.mebibytes != budget_.mebibytes || budget.seconds != budget_.seconds)
        runner_.reset();
    budget_ = budget;
    timeLeft_ = duration_cast<steady_clock::duration>(duration<double>(budget_.seconds));
}

void ConfinedScript::startBatch() const
{
    const std::lock_guard lock(calls_);
    timeLeft_ = duration_cast<steady_clock::duration>(duration<double>(budget_.seconds));
    if (runner_ && cpuSecondsOf(runner_->pid) > runner_->cpuBackstop / 2)
        runner_.reset();
}

void ConfinedScript::endRunner() const
{
    runner_.reset();
}

ConfinedScript::Runner* ConfinedScript::runner(ScriptErrorInfo& errorInfo) const
{
    if (runner_)
        return runner_.get();
    auto started = Runner::spawn(runnerPath_, scriptPath_, budget_);
    // The runner says it is ready, locked down, with an empty frame; anything else is a runner
    // that could not load its script or confine itself, and must not be used.
    QByteArray ready;
    if (!started || started->readFrame(steady_clock::now() + startTimeLimit, ready) != Runner::Read::Done
        || !ready.isEmpty()) {
        const QString reason = ready.isEmpty() ? QString() : QStringLiteral(": ") + QString::fromUtf8(ready).trimmed();
        errorInfo = failure(ScriptError::runnerFailed,
                            QStringLiteral("The confined script runner “%1” could not be started%2.").arg(runnerPath_, reason));
        return nullptr;
    }
    runner_ = std::move(started);
    return runner_.get();
}

DescriptorRef ConfinedScript::executeAppleEvent(const Descriptor& event, ScriptErrorInfo& errorInfo) const
{
    const DescriptorRef name = event.paramDescriptorForKeyword(DescKeyword::subroutineName);
    const auto handler = name ? name->stringValue() : std::nullopt;
    DescriptorRef arguments = event.paramDescriptorForKeyword(DescKeyword::directObject);
    if (arguments && !arguments->isList()) {
        Descriptor list = Descriptor::listDescriptor();
        list.insertDescriptor(arguments, 0);
        arguments = list.shared();
    }
    const auto request = ConfinedProtocol::encodeRequest(
        {handler.value_or(QString()), arguments ? arguments : Descriptor::listDescriptor().shared()});
    if (!handler || !request) {
        errorInfo = failure(ScriptError::eventNotHandled, QStringLiteral("The confined script only answers handler "
                                                                         "calls with texts, numbers and lists."));
        return nullptr;
    }
    DescriptorRef result;
    exchange(1, [&](qsizetype) { return *request; },
             [&](const QByteArray& payload) {
                 const auto reply = ConfinedProtocol::decodeReply(payload);
                 if (!reply)
                     return Answered::Unreadable;
                 result = reply->result;
                 errorInfo = reply->errorInfo;
                 return Answered::Taken;
             },
             errorInfo);
    return result;
}

bool ConfinedScript::callOverTexts(const QString& handler, const QStringList& arguments, const QList<QStringView>& subjects,
                                   qsizetype blockSize, const TakeAnswers& take, ScriptErrorInfo& errorInfo) const
{
    if (subjects.isEmpty())
        return true;
    blockSize = std::max<qsizetype>(blockSize, 1);
    const qsizetype blocks = (subjects.size() + blockSize - 1) / blockSize;
    const auto blockAt = [&](qsizetype block) {
        return subjects.sliced(block * blockSize, std::min(blockSize, subjects.size() - block * blockSize));
    };
    qsizetype answered = 0;
    exchange(
        blocks,
        [&](qsizetype block) {
            return ConfinedProtocol::encodeRequest(ConfinedProtocol::TextsRequest{handler, arguments, blockAt(block)});
        },
        [&](const QByteArray& payload) {
            auto reply = ConfinedProtocol::decodeTextsReply(payload);
            if (!reply)
                return Answered::Unreadable;
            const qsizetype first = answered * blockSize;
            errorInfo = reply->errorInfo;
            if (errorInfo)
                return Answered::Stop;
            if (reply->answers.size() != std::min(blockSize, subjects.size() - first)) {
                errorInfo = failure(ScriptError::runtimeError,
                                    QStringLiteral("The result of “%1” is no list of one text per subject.").arg(handler));
                return Answered::Stop;
            }
            ++answered;
            take(first, std::move(reply->answers));
            return Answered::Taken;
        },
        errorInfo);
    return answered == blocks && !errorInfo;
}

void ConfinedScript::exchange(qsizetype requests, const std::function<QByteArray(qsizetype)>& request,
                              const std::function<Answered(const QByteArray&)>& reply, ScriptErrorInfo& errorInfo) const
{
    const std::lock_guard lock(calls_);
    if (timeLeft_ <= steady_clock::duration::zero()) {
        errorInfo = failure(ScriptError::timeBudget,
                            QStringLiteral("The code ran past its time budget of %1 s.").arg(budgetSeconds(budget_.seconds)));
        return;
    }
    Runner* live = runner(errorInfo);
    if (!live)
        return;

    const auto started = steady_clock::now();
    bool inFlight = false;
    const Runner::Read read = live->converse(started + timeLeft_, requests, requests, request, reply, inFlight);
    timeLeft_ -= steady_clock::now() - started;

    switch (read) {
    case Runner::Read::Done:
        return;
    case Runner::Read::Stopped:
        // A request left unanswered would answer the next call: that runner is done with.
        if (inFlight)
            endRunner();
        return;
    case Runner::Read::TimedOut:
        endRunner();
        timeLeft_ = steady_clock::duration::zero();
        errorInfo = failure(ScriptError::timeBudget,
                            QStringLiteral("The code ran past its time budget of %1 s.").arg(budgetSeconds(budget_.seconds)));
        return;
    case Runner::Read::Ended: {
        const int status = live->reapedStatus();
        endRunner();
        const bool outOfTime = WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU;
        errorInfo = outOfTime ? failure(ScriptError::timeBudget, QStringLiteral("The code ran past its time budget of %1 s.")
                                                                     .arg(budgetSeconds(budget_.seconds)))
                              : failure(ScriptError::memoryBudget,
                                        QStringLiteral("The code ran out of its memory budget of %1 MiB.")
                                            .arg(budget_.mebibytes));
        return;
    }
    case Runner::Read::Unreadable:
        endRunner();
        errorInfo = failure(ScriptError::runnerFailed, QStringLiteral("The confined script runner gave no readable answer."));
        return;
    }
}
