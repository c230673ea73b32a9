#include "engine/NameSteps.h"

#include <algorithm>

namespace {

template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

// The unit a position stands for in a text of `length` units, negative ones counted from the
// end; nothing when it lies outside [0, length].
std::optional<qsizetype> unitAt(qint32 position, qsizetype length)
{
    const qsizetype unit = position < 0 ? length + position : position;
    if (unit < 0 || unit > length)
        return std::nullopt;
    return unit;
}

QString quoted(const QString& text)
{
    return u'\'' + text + u'\'';
}

const char* problemText(StepProblem problem)
{
    switch (problem) {
    case StepProblem::PositionPastName: return "its position lies past the name";
    case StepProblem::NegativeCount: return "it removes fewer than no characters";
    case StepProblem::PatternDoesNotCompile: break; // Perl's own word says it
    }
    return "";
}

} // namespace

QString stepText(const NameStep& step)
{
    return std::visit(
        Overloaded{
            [](const FindStep& s) {
                const QString text = QStringLiteral("--find %1 --replace %2").arg(quoted(s.find), quoted(s.replace));
                const QString matches = s.matches.optionText();
                return matches.isEmpty() ? text : text + u' ' + matches;
            },
            [](const InsertStep& s) { return QStringLiteral("--insert %1").arg(quoted(QStringLiteral("%1:%2").arg(s.position).arg(s.text))); },
            [](const RemoveStep& s) { return QStringLiteral("--remove %1:%2").arg(s.position).arg(s.count); },
            [](const OverwriteStep& s) { return QStringLiteral("--overwrite %1").arg(quoted(QStringLiteral("%1:%2").arg(s.position).arg(s.text))); },
        },
        step);
}

QString stepErrorText(const StepError& error, const NameSteps& steps)
{
    // The step as it was given, not its place: the command line's first find is the rules'
    // own search, so places in the chain are not those of the command line.
    const QString which = error.step >= 0 && error.step < qsizetype(steps.size())
                              ? QStringLiteral("the step %1").arg(stepText(steps[size_t(error.step)]))
                              : QStringLiteral("a step");
    // Perl's word says what does not compile, and in which part of the step.
    if (error.problem == StepProblem::PatternDoesNotCompile)
        return QStringLiteral("%1: %2").arg(which, error.detail);
    QString text = QStringLiteral("%1 cannot apply: %2").arg(which, QLatin1StringView(problemText(error.problem)));
    if (error.problem == StepProblem::PositionPastName)
        text += QStringLiteral(" %1 (length %2)").arg(quoted(error.name)).arg(error.name.size());
    return text;
}

std::optional<StepProblem> staticProblem(const NameStep& step)
{
    const auto* remove = std::get_if<RemoveStep>(&step);
    return remove && remove->count < 0 ? std::optional(StepProblem::NegativeCount) : std::nullopt;
}

std::variant<QString, StepProblem> applyLocalStep(const NameStep& step, const QString& text)
{
    using Outcome = std::variant<QString, StepProblem>;
    if (const auto problem = staticProblem(step))
        return *problem;
    return std::visit(
        Overloaded{
            [&](const FindStep& s) -> Outcome {
                // An empty search text finds nothing, as the rules' own literal search has it.
                return replacedLiterally(text, s.find, s.replace, s.considerCase ? Qt::CaseSensitive : Qt::CaseInsensitive,
                                         s.matches);
            },
            [&](const InsertStep& s) -> Outcome {
                const auto unit = unitAt(s.position, text.size());
                return unit ? Outcome(QString(text).insert(*unit, s.text)) : StepProblem::PositionPastName;
            },
            [&](const RemoveStep& s) -> Outcome {
                const auto unit = unitAt(s.position, text.size());
                return unit ? Outcome(QString(text).remove(*unit, std::min<qsizetype>(s.count, text.size() - *unit)))
                            : StepProblem::PositionPastName;
            },
            [&](const OverwriteStep& s) -> Outcome {
                const auto unit = unitAt(s.position, text.size());
                return unit ? Outcome(text.first(*unit) + s.text + text.mid(*unit + s.text.size()))
                            : StepProblem::PositionPastName;
            },
        },
        step);
}
