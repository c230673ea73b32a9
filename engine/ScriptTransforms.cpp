// The text transforms that hand their work to compiled scripts: user code to user_code.scpt,
// run confined, and the removal of diacritical marks to perl.scpt.
#include "engine/PatternSearch.h"
#include "engine/VOKApplication.h"
#include "platform/CompiledScript.h"
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include <QRegularExpression>

namespace {

// The replacement as the text between the last two slashes of s///: a slash that the text does
// not escape itself (after an even number of backslashes) is escaped, and a final lone
// backslash is doubled, so that nothing in it can end the replacement early. Everything else
// keeps its meaning as replacement text ($1, \u$1 ...).
QString replacementText(const QString& replacement)
{
    QString text;
    text.reserve(replacement.size() + 8);
    qsizetype backslashes = 0;
    for (const QChar c : replacement) {
        if (c == u'/' && backslashes % 2 == 0)
            text += u'\\';
        backslashes = c == u'\\' ? backslashes + 1 : 0;
        text += c;
    }
    if (backslashes % 2 == 1)
        text += u'\\';
    return text;
}

// The program of a substitution, the same for every row of a batch: the subject and the pattern
// are its arguments, so neither is ever part of its text; only the replacement is. Taking them
// with `shift` leaves @_ empty, as replacements have always seen it.
QString substitutionBody(const QString& replaceWith, bool consideringCase)
{
    return QStringLiteral("my $subject = shift; my $pattern = shift; $subject =~ s/$pattern/%1/%2; print $subject;")
        .arg(replacementText(replaceWith), consideringCase ? QStringLiteral("g") : QStringLiteral("gi"));
}

// An empty pattern would stand for the last pattern that matched; the empty match is meant.
QString patternOf(const QString& searchFor)
{
    return searchFor.isEmpty() ? QStringLiteral("(?:)") : searchFor;
}

// How the engine names the rule whose code failed.
QString ruleText(const QString& searchFor, const QString& replaceWith)
{
    const QString pattern = QStringLiteral("the search pattern \"%1\"").arg(searchFor);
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
    switch (errorInfo->value(ScriptError::numberKey).intValue()) {
    case ScriptError::timeBudget:
        return QStringLiteral("%1 ran past its time budget of %2 s").arg(rule, QString::number(budget.seconds, 'g', 6));
    case ScriptError::memoryBudget:
        return QStringLiteral("%1 ran out of its memory budget of %2 MiB").arg(rule).arg(budget.mebibytes);
    case ScriptError::runnerFailed:
        return QStringLiteral("%1 could not be run: %2").arg(rule, errorInfo->value(ScriptError::messageKey).toString());
    default:
        return std::nullopt;
    }
}

} // namespace

Value substitute(const ConfinedScript& runner, const PatternRule& rule, const QString& subject,
                 std::optional<QString>& batchFailure)
{
    ScriptErrorInfo errorInfo;
    const Value result = VOK_ScriptSubroutines::VOK_runScriptSubroutine(
        runner, QStringLiteral("substitute"),
        {Value(substitutionBody(rule.replaceWith, rule.consideringCase)), Value(patternOf(rule.searchFor)), Value(subject)},
        &errorInfo);
    if (const auto failure = batchFailureOf(errorInfo, ruleText(rule.searchFor, rule.replaceWith), runner.budget()))
        batchFailure = failure;
    return result;
}

bool substituteAll(const ConfinedScript& runner, const PatternRule& rule, const QList<QStringView>& subjects,
                   qsizetype blockSize, const ConfinedScript::TakeAnswers& take, std::optional<QString>& batchFailure)
{
    ScriptErrorInfo errorInfo;
    const bool answered = runner.callOverTexts(
        QStringLiteral("substitute_all"),
        {substitutionBody(rule.replaceWith, rule.consideringCase), patternOf(rule.searchFor)}, subjects, blockSize,
        take, errorInfo);
    if (!answered)
        batchFailure = batchFailureOf(errorInfo, ruleText(rule.searchFor, rule.replaceWith), runner.budget());
    return answered;
}

std::optional<QString> checkPatternRule(const ConfinedScript& runner, const PatternRule& rule)
{
    runner.startBatch();
    ScriptErrorInfo errorInfo;
    const Value answer = VOK_ScriptSubroutines::VOK_runScriptSubroutine(
        runner, QStringLiteral("check_substitution"),
        {Value(substitutionBody(rule.replaceWith, rule.consideringCase)), Value(patternOf(rule.searchFor)),
         Value(rule.consideringCase ? QString() : QStringLiteral("i"))},
        &errorInfo);
    const QString text = ruleText(rule.searchFor, rule.replaceWith);
    if (errorInfo)
        return batchFailureOf(errorInfo, text, runner.budget())
            .value_or(QStringLiteral("%1 cannot be checked: %2").arg(text, errorInfo->value(ScriptError::messageKey).toString()));
    const ValueList problem = answer.array();
    if (problem.size() != 2)
        return std::nullopt;
    const QString part = problem[0].toString() == QStringLiteral("pattern")
                             ? QStringLiteral("the search pattern \"%1\"").arg(rule.searchFor)
                             : QStringLiteral("the replacement \"%1\"").arg(rule.replaceWith);
    return QStringLiteral("%1 does not compile: %2").arg(part, perlMessage(problem[1].toString()));
}

Value VOKApplication::snrGrep(const QString& subject, const QString& searchFor, const QString& replaceWith,
                              bool consideringCase) const
{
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
    if (errorInfo)
        return batchFailureOf(errorInfo, test.title, runner.budget())
            .value_or(QStringLiteral("%1 cannot be checked: %2")
                          .arg(test.title, errorInfo->value(ScriptError::messageKey).toString()));
    const ValueList problem = answer.array();
    if (problem.size() != 2)
        return std::nullopt;
    return QStringLiteral("%1 does not compile: %2").arg(test.title, perlMessage(problem[1].toString()));
}

bool matchAll(const ConfinedScript& runner, const PatternTest& test, const QStringList& subjects,
              qsizetype blockSize, const TakeMatches& take, std::optional<QString>& failure)
{
    ScriptErrorInfo errorInfo;
    const QList<QStringView> views(subjects.cbegin(), subjects.cend());
    const bool answered = runner.callOverTexts(
        QStringLiteral("substitute_all"), {matchBody(test.consideringCase), patternOf(test.pattern)}, views,
        blockSize,
        [&](qsizetype first, TextAnswers&& answers) {
            QList<bool> matches;
            matches.reserve(answers.size());
            for (qsizetype i = 0; i < answers.size() && !failure; ++i) {
                if (answers[i].failed)
                    failure = QStringLiteral("%1 failed on \"%2\": %3")
                                  .arg(test.title, subjects[first + i], perlMessage(answers[i].text));
                matches.append(answers[i].text == u"1");
            }
            if (!failure)
                take(first, matches);
        },
        errorInfo);
    if (!answered)
        failure = batchFailureOf(errorInfo, test.title, runner.budget())
                      .value_or(QStringLiteral("%1 cannot be run").arg(test.title));
    return answered && !failure;
}
