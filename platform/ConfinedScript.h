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
    /// Calls `handler` over many texts, as CompiledScript::callOverTexts does, in the runner
    /// and within the same budget as any call.
    std::optional<TextAnswers> callOverTexts(const QString& handler, const QStringList& arguments,
                                             const QStringList& subjects, ScriptErrorInfo& errorInfo) const;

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
    /// Sends `request` to the runner within the budget and hands its reply to `readReply`, which
    /// says whether it could read it; fills `errorInfo` when the call fails on the way.
    void exchange(const QByteArray& request, ScriptErrorInfo& errorInfo,
                  const std::function<bool(const QByteArray&)>& readReply) const;

    QString runnerPath_;
    QString scriptPath_;
    CodeBudget budget_;
    mutable std::mutex calls_;
    mutable std::unique_ptr<Runner> runner_;
    mutable std::chrono::steady_clock::duration timeLeft_;
};
