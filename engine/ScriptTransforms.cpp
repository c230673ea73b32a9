// The text transforms that hand their work to compiled scripts: user code to user_code.scpt,
// run confined, and the removal of diacritical marks to perl.scpt.
#include "engine/PatternSearch.h"
#include "engine/Replacement.h"
#include "engine/VOKApplication.h"
#include "platform/CompiledScript.h"
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include <QRegularExpression>

namespace {

// An empty pattern would stand for the last pattern that matched; the empty match is meant.
QString patternOf(const QString& searchFor)
{
    return searchFor.isEmpty() ? QStringLiteral("(?:)") : searchFor;
}

// How the engine names the rule whose code failed.
QString ruleText(const QString& searchFor, const QString& replaceWith)
{
    const QString pattern = QStringLiteral("the search pattern \"%1\"").arg(searchFor);
    // For example, "a(b)" with "" gives: the search pattern "a(b)"; with "x" it adds: with the
    // replacement "x".
    return replaceWith.isEmpty() ? pattern : pattern + QStringLiteral(" with the replacement \"%1\"").arg(replaceWith);
}

// The first line of Perl's message, without the places in the generated program, which say
// nothing to a user: one line, whatever Perl had to say.
QString perlMessage(const QString& message)
{
    static const QRegularExpression place(QStringLiteral(" at (\\(eval \\d+\\)|\\S+) line \\d+\\.?"));
    QString text = message.trimmed().section(u'\n', 0, 0);
    text.remove(place);
    return text.trimmed();
}

// What stops a whole batch: user code that ran past its budget or could not run at all.
std::optional<QString> batchFailureOf(const ScriptErrorInfo& errorInfo, const QString& rule,
                                      const CodeBudget& budget)
{
    if (!errorInfo)
        return std::nullopt;
    // Only budget and runner errors stop the batch. Any other error, such as code that died on one
    // subject, gives nothing here and is left to the caller.
    switch (errorInfo->value(ScriptError::numberKey).intValue()) {
    case ScriptError::timeBudget:
        // The seconds are written with up to 6 significant digits, so 2.5 gives "2.5".
        return QStringLiteral("%1 ran past its time budget of %2 s").arg(rule, QString::number(budget.seconds, 'g', 6));
    case ScriptError::memoryBudget:
        return QStringLiteral("%1 ran out of its memory budget of %2 MiB").arg(rule).arg(budget.mebibytes);
    case ScriptError::runnerFailed:
        return QStringLiteral("%1 could not be run: %2").arg(rule, errorInfo->value(ScriptError::messageKey).toString());
    default:
        return std::nullopt;
    }
}

// The arguments of a replacement handler, ahead of its subjects: the pattern, its flags, the
// choice of matches and the replacement's pieces; or why the replacement does not read.
struct ReplacementCall {
    // In order: the pattern, "" or "i" for the case flag, the choice of matches, then the
    // replacement's code pieces. Subjects are appended after these.
    QStringList arguments;
    bool numbers = false; ///< a piece reads a group as a number, which stops the batch where it fails
    // Set only when readReplacement fails; the arguments are then empty and must not be sent.
    std::optional<QString> problem;
};

ReplacementCall replacementCall(const PatternRule& rule)
{
    const auto read = readReplacement(rule.replaceWith);
    if (const auto* problem = std::get_if<QString>(&read))
        return {{}, false, *problem};
    const Replacement& replacement = std::get<Replacement>(read);
    return {QStringList{patternOf(rule.searchFor), rule.consideringCase ? QString() : QStringLiteral("i"), rule.matches.code()}
                + replacement.code(),
            replacement.hasNumbers(), std::nullopt};
}

// Why a group that is read as a number stops the batch on `subject`.
QString numberFailure(const PatternRule& rule, const QString& subject, const QString& message)
{
    return QStringLiteral("the replacement \"%1\" cannot name \"%2\": %3")
        .arg(rule.replaceWith, subject, perlMessage(message));
}

} // namespace

Value substitute(const ConfinedScript& runner, const PatternRule& rule, const QString& subject,
                 std::optional<QString>& batchFailure)
{
    const ReplacementCall call = replacementCall(rule);
    // A replacement that does not read never reaches the script. It stops the batch, and the
    // subject comes back unchanged.
    if (call.problem) {
        batchFailure = call.problem;
        return Value(subject);
    }
    ValueList arguments;
    for (const QString& argument : call.arguments)
        arguments.append(Value(argument));
    arguments.append(Value(subject));
    ScriptErrorInfo errorInfo;
    const Value result = VOK_ScriptSubroutines::VOK_runScriptSubroutine(runner, QStringLiteral("replace"), arguments,
                                                                        &errorInfo);
    // A budget or runner failure wins. Otherwise an error stops the batch only when the
    // replacement reads groups as numbers; any other error stays in the returned value.
    if (const auto failure = batchFailureOf(errorInfo, ruleText(rule.searchFor, rule.replaceWith), runner.budget()))
        batchFailure = failure;
    else if (errorInfo && call.numbers)
        batchFailure = numberFailure(rule, subject, errorInfo->value(ScriptError::messageKey).toString());
    return result;
}

bool substituteAll(const ConfinedScript& runner, const PatternRule& rule, const QList<QStringView>& subjects,
                   qsizetype blockSize, const ConfinedScript::TakeAnswers& take, std::optional<QString>& batchFailure)
{
    const ReplacementCall call = replacementCall(rule);
    if (call.problem) {
        batchFailure = call.problem;
        return false;
    }
    ScriptErrorInfo errorInfo;
    const bool answered = runner.callOverTexts(
        QStringLiteral("replace_all"), call.arguments, subjects, blockSize,
        [&](qsizetype first, TextAnswers&& answers) {
            // Failed answers matter only for replacements with numbers, and the scan stops at the
            // first one. Without numbers, failed answers pass on to take as they are.
            for (qsizetype i = 0; i < answers.size() && call.numbers && !batchFailure; ++i)
                if (answers[i].failed)
                    batchFailure = numberFailure(rule, subjects[first + i].toString(), answers[i].text);
            // A block holding a number failure is never handed to take, so none of its answers are
            // used.
            if (!batchFailure)
                take(first, std::move(answers));
        },
        errorInfo);
    // When not every block was answered, the result is false even if batchFailureOf names no
    // failure. A caller can then tell an unanswered block from a stopped batch.
    if (!answered)
        batchFailure = batchFailureOf(errorInfo, ruleText(rule.searchFor, rule.replaceWith), runner.budget());
    return answered && !batchFailure;
}

std::optional<QString> checkPatternRule(const ConfinedScript& runner, const PatternRule& rule)
{
    // The replacement's syntax is checked before the script is asked anything.
    const auto read = readReplacement(rule.replaceWith);
    if (const auto* problem = std::get_if<QString>(&read))
        return *problem;
    runner.startBatch();
    ValueList arguments{Value(patternOf(rule.searchFor)), Value(rule.consideringCase ? QString() : QStringLiteral("i"))};
    // Each referred group goes along as "C<number>" or "c<name>", so the script can test it
    // against the pattern's groups.
    for (const GroupRef& group : std::get<Replacement>(read).groups())
        arguments.append(Value(groupCode(group)));
    ScriptErrorInfo errorInfo;
    const Value answer =
        VOK_ScriptSubroutines::VOK_runScriptSubroutine(runner, QStringLiteral("check_replacement"), arguments, &errorInfo);
    const QString text = ruleText(rule.searchFor, rule.replaceWith);
    if (errorInfo)
        return batchFailureOf(errorInfo, text, runner.budget())
            .value_or(QStringLiteral("%1 cannot be checked: %2").arg(text, errorInfo->value(ScriptError::messageKey).toString()));
    const ValueList problem = answer.array();
    // Anything other than a pair means the pattern and its groups passed.
    if (problem.size() != 2)
        return std::nullopt;
    // A first element "group" means a missing group, with the group in the second element. Any
    // other pair is read as a pattern that does not compile.
    if (problem[0].toString() == QStringLiteral("group"))
        return QStringLiteral("the replacement \"%1\" refers to group %2, which the search pattern \"%3\" does not have "
                              "(\\{ is a literal brace, \\$ a literal dollar)")
            .arg(rule.replaceWith, problem[1].toString(), rule.searchFor);
    return QStringLiteral("the search pattern \"%1\" does not compile: %2").arg(rule.searchFor, perlMessage(problem[1].toString()));
}

Value VOKApplication::snrGrep(const QString& subject, const QString& searchFor, const QString& replaceWith,
                              bool consideringCase) const
{
    // A failure is kept in user_code_failure until startUserCodeBatch clears it.
    return substitute(*user_code, {searchFor, replaceWith, consideringCase}, subject, user_code_failure);
}

std::optional<QString> VOKApplication::checkUserCode() const
{
    return ::checkUserCode(*this, renameRules());
}

void VOKApplication::setCodeBudget(const CodeBudget& budget)
{
    user_code->setBudget(budget);
}

void VOKApplication::startUserCodeBatch()
{
    user_code->startBatch();
    // Cleared so that a failure from the previous batch cannot stop the new one.
    user_code_failure.reset();
}

Value VOKApplication::stripDiacitics(const QString& text) const
{
    return VOK_ScriptSubroutines::VOK_runScriptSubroutine(perlScript(), QStringLiteral("remove_diacrticals"), Value(text));
}

namespace {

// The program of a pattern test, the same for every subject: prints 1 when the subject (its
// first argument) holds a match of the pattern (its second), else 0.
QString matchBody(bool consideringCase)
{
    // %1 adds the case flag: with consideringCase false the match becomes /$pattern/i.
    return QStringLiteral("my $subject = shift; my $pattern = shift; print $subject =~ /$pattern/%1 ? 1 : 0;")
        .arg(consideringCase ? QString() : QStringLiteral("i"));
}

} // namespace

std::optional<QString> checkPatternTest(const ConfinedScript& runner, const PatternTest& test)
{
    runner.startBatch();
    ScriptErrorInfo errorInfo;
    const Value answer = VOK_ScriptSubroutines::VOK_runScriptSubroutine(
        runner, QStringLiteral("check_substitution"),
        {Value(matchBody(test.consideringCase)), Value(patternOf(test.pattern)),
         Value(test.consideringCase ? QString() : QStringLiteral("i"))},
        &errorInfo);
    // Errors are handled as in checkPatternRule: budget or runner failures keep their own text,
    // and any other error says why the test cannot be checked.
    if (errorInfo)
        return batchFailureOf(errorInfo, test.title, runner.budget())
            .value_or(QStringLiteral("%1 cannot be checked: %2")
                          .arg(test.title, errorInfo->value(ScriptError::messageKey).toString()));
    const ValueList problem = answer.array();
    // Any other answer is read as a compile error, with Perl's message in its second element.
    if (problem.size() != 2)
        return std::nullopt;
    return QStringLiteral("%1 does not compile: %2").arg(test.title, perlMessage(problem[1].toString()));
}

bool matchAll(const ConfinedScript& runner, const PatternTest& test, const QStringList& subjects,
              qsizetype blockSize, const TakeMatches& take, std::optional<QString>& failure)
{
    ScriptErrorInfo errorInfo;
    // The views point into subjects, which outlives the call.
    const QList<QStringView> views(subjects.cbegin(), subjects.cend());
    const bool answered = runner.callOverTexts(
        QStringLiteral("substitute_all"), {matchBody(test.consideringCase), patternOf(test.pattern)}, views,
        blockSize,
        [&](qsizetype first, TextAnswers&& answers) {
            QList<bool> matches;
            matches.reserve(answers.size());
            // The first failed answer stops the scan and names its subject. A block with a failure
            // is never passed to take.
            for (qsizetype i = 0; i < answers.size() && !failure; ++i) {
                if (answers[i].failed)
                    failure = QStringLiteral("%1 failed on \"%2\": %3")
                                  .arg(test.title, subjects[first + i], perlMessage(answers[i].text));
                // The program prints "1" for a match and "0" otherwise.
                matches.append(answers[i].text == u"1");
            }
            if (!failure)
                take(first, matches);
        },
        errorInfo);
    // When no budget or runner failure explains the missing answers, a general message takes its
    // place, so an unanswered run always reports a failure.
    if (!answered)
        failure = batchFailureOf(errorInfo, test.title, runner.budget())
                      .value_or(QStringLiteral("%1 cannot be run").arg(test.title));
    return answered && !failure;
}
