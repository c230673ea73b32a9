// ConfinedScript: a script whose handlers run in a locked-down child process, within a budget.
#pragma once

#include "platform/ScriptRunner.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

/// What confined code may spend: time per batch, memory at any moment.
struct CodeBudget {
    double seconds = 10;     ///< wall-clock time of all calls between two startBatch()
    qint64 mebibytes = 512;  ///< address space the code may take beyond what the runner holds ready
    friend bool operator==(const CodeBudget&, const CodeBudget&) = default;
};

/// The handlers of a Perl script, run by the bundle's runner executable in a child process that
/// loads the script and then locks itself down before it reads any call: it cannot open files,
/// start programs or reach the network, and its memory is capped. Calls travel over a socket;
/// the runner is started on the first call and again after it ended. A call that would run
/// past the batch's time budget ends the runner and fails with ScriptError::timeBudget; a runner
/// that runs out of memory fails the call with ScriptError::memoryBudget. Calls are synchronous
/// and serialized; any thread may make them.
class ConfinedScript : public ScriptRunner {
public:
    /// The script at `scriptPath`, to be run by the executable at `runnerPath`.
    ConfinedScript(QString runnerPath, QString scriptPath, CodeBudget budget = {});
    ~ConfinedScript() override;
    ConfinedScript(const ConfinedScript&) = delete;
    ConfinedScript& operator=(const ConfinedScript&) = delete;

    DescriptorRef executeAppleEvent(const Descriptor& event, ScriptErrorInfo& errorInfo) const override;
    /// Hands over the answers to one block of subjects: the index of its first subject, and
    /// one answer per subject of the block.
    using TakeAnswers = std::function<void(qsizetype first, TextAnswers&& answers)>;
    /// Calls `handler` over `subjects`, as CompiledScript::callOverTexts does, in calls of at
    /// most `blockSize` subjects, within the same budget as any call; the next block is on its
    /// way while the runner answers the one before. Hands each block's answers to `take`, in
    /// order (it runs while this script is busy, so it must not call it); stops at the first
    /// call that fails, and then gives false and fills `errorInfo`.
    bool callOverTexts(const QString& handler, const QStringList& arguments, const QList<QStringView>& subjects,
                       qsizetype blockSize, const TakeAnswers& take, ScriptErrorInfo& errorInfo) const;

    /// The budget from now on; a new memory budget takes effect with a new runner.
    void setBudget(const CodeBudget& budget);
    const CodeBudget& budget() const { return budget_; }
    /// Begins a batch: the whole time budget is available again.
    void startBatch() const;

private:
    struct Runner;
    /// The live runner, started if need be; null and `errorInfo` filled when it cannot start.
    Runner* runner(ScriptErrorInfo& errorInfo) const;
    void endRunner() const;
    /// What a reply was to its reader: taken, the end of the call, or no reply at all.
    enum class Answered { Taken, Stop, Unreadable };
    /// Sends the runner the `requests` requests `request` makes, within the budget, and hands
    /// their replies in turn to `reply`; fills `errorInfo` when the call fails on the way.
    void exchange(qsizetype requests, const std::function<QByteArray(qsizetype)>& request,
                  const std::function<Answered(const QByteArray&)>& reply, ScriptErrorInfo& errorInfo) const;

    QString runnerPath_;
    QString scriptPath_;
    CodeBudget budget_;
    mutable std::mutex calls_;
    mutable std::unique_ptr<Runner> runner_;
    mutable std::chrono::steady_clock::duration timeLeft_;
};
