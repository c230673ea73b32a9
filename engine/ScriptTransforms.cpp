// The text transforms that hand their work to compiled scripts: user code to user_code.scpt,
// run confined, and the removal of diacritical marks to perl.scpt.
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

Value VOKApplication::snrGrep(const QString& subject, const QString& searchFor, const QString& replaceWith,
                              bool consideringCase) const
{
    if (searchFor == substitutions.searchFor && replaceWith == substitutions.replaceWith
        && consideringCase == substitutions.consideringCase)
        if (const auto found = substitutions.results.constFind(subject); found != substitutions.results.cend())
            return *found;
    ScriptErrorInfo errorInfo;
    const Value result = VOK_ScriptSubroutines::VOK_runScriptSubroutine(
        *user_code, QStringLiteral("substitute"),
        {Value(substitutionBody(replaceWith, consideringCase)), Value(patternOf(searchFor)), Value(subject)}, &errorInfo);
    if (const auto failure = batchFailureOf(errorInfo, ruleText(searchFor, replaceWith), user_code->budget()))
        user_code_failure = failure;
    return result;
}

std::optional<QString> VOKApplication::checkUserCode() const
{
    const QString searchFor = _filename_search_1.value_or(QString());
    if (_search_type_1 != QStringLiteral("GREP") || searchFor.isEmpty())
        return std::nullopt;
    const QString replaceWith = _filename_replace_1.value_or(QString());
    user_code->startBatch();
    ScriptErrorInfo errorInfo;
    const Value answer = VOK_ScriptSubroutines::VOK_runScriptSubroutine(
        *user_code, QStringLiteral("check_substitution"),
        {Value(substitutionBody(replaceWith, _snr_consider_case_1)), Value(patternOf(searchFor)),
         Value(_snr_consider_case_1 ? QString() : QStringLiteral("i"))},
        &errorInfo);
    if (errorInfo)
        return batchFailureOf(errorInfo, ruleText(searchFor, replaceWith), user_code->budget())
            .value_or(QStringLiteral("%1 cannot be checked: %2")
                          .arg(ruleText(searchFor, replaceWith), errorInfo->value(ScriptError::messageKey).toString()));
    const ValueList problem = answer.array();
    if (problem.size() != 2)
        return std::nullopt;
    const QString part = problem[0].toString() == QStringLiteral("pattern")
                             ? QStringLiteral("the search pattern \"%1\"").arg(searchFor)
                             : QStringLiteral("the replacement \"%1\"").arg(replaceWith);
    return QStringLiteral("%1 does not compile: %2").arg(part, perlMessage(problem[1].toString()));
}

void VOKApplication::prepareSubstitutions(qint32 rowCount)
{
    substitutions = {};
    const QString searchFor = _filename_search_1.value_or(QString());
    if (!fileTableDataSource || !_inc_original_name || _search_type_1 != QStringLiteral("GREP") || searchFor.isEmpty())
        return;
    // A call per row would cost a round trip to the runner per row; a block of rows costs one.
    constexpr qsizetype blockSize = 1000;
    const QString replaceWith = _filename_replace_1.value_or(QString());
    const QString body = substitutionBody(replaceWith, _snr_consider_case_1);
    const QString pattern = patternOf(searchFor);
    ValueList subjects;
    const auto askForBlock = [&] {
        ScriptErrorInfo errorInfo;
        const ValueList results = VOK_ScriptSubroutines::VOK_runScriptSubroutine(
            *user_code, QStringLiteral("substitute_all"), {Value(body), Value(pattern), Value(subjects)}, &errorInfo).array();
        if (errorInfo || results.size() != subjects.size()) {
            // The rows are then named one by one, and fail there as they would have.
            user_code_failure = batchFailureOf(errorInfo, ruleText(searchFor, replaceWith), user_code->budget());
            return false;
        }
        for (qsizetype i = 0; i < subjects.size(); ++i) {
            const Value& result = results[i];
            const QString died = result.isText() ? QString() : result.array().value(0).toString().trimmed();
            substitutions.results.insert(subjects[i].toString(),
                                         result.isText() ? result
                                                         : Value(ValueList{Number::fromInt(ScriptError::runtimeError), died}));
        }
        subjects.clear();
        return true;
    };
    for (qint32 index = 0; index < rowCount; ++index) {
        const ItemRecord row = fileTableDataSource->itemRecord(index);
        if (row.include)
            subjects.append(nameWithoutExtension(row.original));
        if ((subjects.size() == blockSize || index + 1 == rowCount) && !subjects.isEmpty() && !askForBlock())
            return;
    }
    substitutions.searchFor = searchFor;
    substitutions.replaceWith = replaceWith;
    substitutions.consideringCase = _snr_consider_case_1;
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
    return VOK_ScriptSubroutines::VOK_runScriptSubroutine(*perl, QStringLiteral("remove_diacrticals"), Value(text));
}
