#include "engine/StepChain.h"

#include "engine/PatternSearch.h"
#include "platform/CompiledScript.h"

#include <vector>

namespace {

// As many names as the rules' own pattern search sends in one call.
constexpr qsizetype blockSize = 1000;

// Takes a pattern's answer for one name: its new text, or the error pair of code that died on
// it, which keeps the text as it was (the first failure of a name is the one it reports).
void takeAnswer(ChainedName& name, const Value& answer)
{
    if (const auto text = answer.text()) {
        name.text = *text;
        return;
    }
    const ValueList pair = answer.array();
    if (!name.failure)
        name.failure = pair.size() == 2 ? NamingFailure{pair.at(0).intValue(), pair.at(1).toString()}
                                        : NamingFailure{0, QStringLiteral("The script gave no text.")};
}

// The same for an answer of a block: the new text, or Perl's message where the code died.
void takeAnswer(ChainedName& name, TextAnswer&& answer)
{
    if (!answer.failed) {
        name.text = std::move(answer.text);
        return;
    }
    if (!name.failure)
        name.failure = NamingFailure{ScriptError::runtimeError, answer.text.trimmed()};
}

// Runs a pattern step over every name; false when user code failed for the whole batch.
bool runPattern(const ConfinedScript& runner, const FindStep& step, QList<ChainedName>& names,
                std::optional<QString>& batchFailure)
{
    const PatternRule rule{step.find, step.replace, step.considerCase, step.matches};
    // Shared copies of the texts: an answer replaces its name's text, never what was sent.
    QStringList subjects;
    subjects.reserve(names.size());
    for (const ChainedName& name : names)
        subjects.append(name.text);
    const QList<QStringView> views(subjects.cbegin(), subjects.cend());
    std::vector<bool> answered(size_t(names.size()));
    substituteAll(runner, rule, views, blockSize,
                  [&](qsizetype first, TextAnswers&& answers) {
                      for (qsizetype i = 0; i < answers.size(); ++i) {
                          takeAnswer(names[first + i], std::move(answers[i]));
                          answered[size_t(first + i)] = true;
                      }
                  },
                  batchFailure);
    // Names a failed block left over are asked one by one, and fail there as they would have.
    for (qsizetype i = 0; i < names.size() && !batchFailure; ++i)
        if (!answered[size_t(i)])
            takeAnswer(names[i], substitute(runner, rule, subjects[i], batchFailure));
    return !batchFailure;
}

bool isPattern(const NameStep& step)
{
    const auto* find = std::get_if<FindStep>(&step);
    return find && find->pattern;
}

} // namespace

ChainedNames applySteps(const ConfinedScript& runner, const NameSteps& steps, const QStringList& texts)
{
    ChainedNames chained;
    chained.names.reserve(texts.size());
    for (const QString& text : texts)
        chained.names.append({text, std::nullopt});
    for (size_t s = 0; s < steps.size(); ++s) {
        if (isPattern(steps[s])) {
            if (!runPattern(runner, std::get<FindStep>(steps[s]), chained.names, chained.batchFailure)) {
                chained.names.clear();
                return chained;
            }
            continue;
        }
        for (ChainedName& name : chained.names) {
            auto outcome = applyLocalStep(steps[s], name.text);
            if (const auto* problem = std::get_if<StepProblem>(&outcome)) {
                chained.error = StepError{qsizetype(s), *problem, name.text, QString()};
                chained.names.clear();
                return chained;
            }
            name.text = std::get<QString>(std::move(outcome));
        }
    }
    return chained;
}

std::optional<StepError> checkSteps(const ConfinedScript& runner, const NameSteps& steps)
{
    for (size_t s = 0; s < steps.size(); ++s) {
        if (const auto problem = staticProblem(steps[s]))
            return StepError{qsizetype(s), *problem, QString(), QString()};
        if (!isPattern(steps[s]))
            continue;
        const FindStep& find = std::get<FindStep>(steps[s]);
        if (const auto broken = checkPatternRule(runner, {find.find, find.replace, find.considerCase, find.matches}))
            return StepError{qsizetype(s), StepProblem::PatternDoesNotCompile, QString(), *broken};
    }
    return std::nullopt;
}

namespace {

// The sample as the rules' own search leaves it, where the steps start; a failing pattern leaves
// it as it was, as in a batch.
QString searchedSample(const ConfinedScript& runner, const OldNameRule& rule, const QString& sample)
{
    if (rule.search.isEmpty())
        return sample;
    if (rule.searchKind == SearchKind::Literal)
        return replacedLiterally(sample, rule.search, rule.replace, Qt::CaseSensitive, rule.replaceMatches);
    std::optional<QString> failure;
    return substitute(runner, {rule.search, rule.replace, rule.considerCase, rule.replaceMatches}, sample, failure)
        .text()
        .value_or(sample);
}

} // namespace

QString previewOfSteps(const ConfinedScript& runner, const OldNameRule& rule, const NameSteps& steps,
                       const QString& sample)
{
    const ChainedNames chained = applySteps(runner, steps, {searchedSample(runner, rule, sample)});
    if (chained.error)
        return stepErrorText(*chained.error, steps);
    if (chained.batchFailure)
        return *chained.batchFailure;
    const ChainedName& name = chained.names.front();
    return name.failure ? name.failure->message : name.text;
}
