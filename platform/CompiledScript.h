// CompiledScript: a Perl program of handler subs, compiled into an embedded interpreter of its own.
#pragma once

#include "platform/Descriptor.h"
#include "platform/ScriptRunner.h"
#include "platform/Value.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

/// The keys of error information, and the error numbers this runtime reports.
namespace ScriptError {
inline const QString messageKey = QStringLiteral("NSAppleScriptErrorMessage");
inline const QString briefMessageKey = QStringLiteral("NSAppleScriptErrorBriefMessage");
inline const QString numberKey = QStringLiteral("NSAppleScriptErrorNumber");

inline constexpr int fileNotFound = -43;        ///< the script file cannot be read
inline constexpr int eventNotHandled = -1708;   ///< no handler of that name, or not a handler call
inline constexpr int runtimeError = -2700;      ///< a handler died or failed while running
inline constexpr int compileError = -2740;      ///< the program does not compile or its set-up dies
inline constexpr int memoryBudget = -108;       ///< confined code ran out of its memory budget
inline constexpr int timeBudget = -1712;        ///< confined code ran past its time budget
inline constexpr int runnerFailed = -609;       ///< the confined runner could not start or was lost
} // namespace ScriptError

/// A script whose handlers (subs of package main) are called by events. Each script owns one
/// interpreter, alive as long as the script; calls are synchronous and main-thread only.
///
/// A script's top-level statements set it up: they run once, when it is compiled. Running the
/// whole script calls its handler "run" if it has one. Values cross as descriptors: texts as
/// Perl strings (lone surrogates kept), integers and floats as numbers, Booleans as Perl's
/// booleans, lists as array refs, records as hash refs, dates ('ldt ') as Nominex::Date
/// objects (Nominex::Date->new(unix_seconds), ->epoch), null as undef.
class CompiledScript : public ScriptRunner {
public:
    /// Loads and compiles the program in the file at `path`. Gives nothing, and fills
    /// `errorInfo`, when the file cannot be read or does not compile.
    static std::unique_ptr<CompiledScript> fromFile(const QString& path, ScriptErrorInfo& errorInfo);
    /// A script of source text; it is compiled when it first runs or is called.
    static std::unique_ptr<CompiledScript> fromSource(const QString& source);

    ~CompiledScript();
    CompiledScript(const CompiledScript&) = delete;
    CompiledScript& operator=(const CompiledScript&) = delete;

    /// Delivers a handler-call event (class 'ascr', ID 'psbr'): calls the sub whose name equals
    /// the 'snam' parameter without regard to case, with the items of the '----' list as its
    /// arguments, and returns its result. On failure returns null and fills `errorInfo`.
    DescriptorRef executeAppleEvent(const Descriptor& event, ScriptErrorInfo& errorInfo) const override;
    /// Calls handler `handler` (found as for events) with the texts `arguments` and then a
    /// reference to the list of `subjects`: one call for many texts, none of them boxed as a
    /// descriptor. The handler answers with a reference to a list of one item per subject, a
    /// text or a list whose first item is the text of that subject's failure. On failure, or
    /// any other answer, returns nothing and fills `errorInfo`.
    std::optional<TextAnswers> callOverTexts(const QString& handler, const QStringList& arguments,
                                             const QList<QStringView>& subjects, ScriptErrorInfo& errorInfo) const;
    /// Runs the whole script: compiles it if need be and calls its "run" handler. Returns the
    /// handler's result; null without a "run" handler; null and `errorInfo` filled on failure.
    DescriptorRef executeAndReturnError(ScriptErrorInfo& errorInfo) const;

private:
    struct Interpreter;
    /// The program: Perl source bytes (characters when `isText`) and the name its messages use.
    struct Program {
        QByteArray bytes;
        bool isText = false;
        QString name;
    };
    explicit CompiledScript(Program program);
    /// The live interpreter, compiling the program first if need be; null and `errorInfo`
    /// filled when it does not compile.
    Interpreter* compiled(ScriptErrorInfo& errorInfo) const;

    Program program_;
    // One interpreter runs one call at a time; calls may come from any thread.
    mutable std::mutex calls_;
    mutable std::unique_ptr<Interpreter> interpreter_;
};
