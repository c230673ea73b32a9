#include "engine/NameDiff.h"

#include <algorithm>
#include <vector>

namespace {

// Names are short; a middle part this large (the product of its two lengths) is shown as one
// change rather than compared letter by letter.
constexpr qsizetype largestComparison = qsizetype(1) << 20;
// Kept runs shorter than this between two changes join them.
constexpr qsizetype shortestKeptRun = 2;

qsizetype commonPrefix(QStringView a, QStringView b)
{
    const auto [end, unused] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return end - a.begin();
}

qsizetype commonSuffix(QStringView a, QStringView b)
{
    const auto [end, unused] = std::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend());
    return end - a.rbegin();
}

// For each unit of `b`, whether a longest common subsequence of `a` and `b` keeps it; and for
// each gap before a unit of `b` (and after the last), whether units of `a` were dropped there.
struct Alignment {
    std::vector<bool> kept;
    std::vector<bool> droppedBefore;
};

Alignment align(QStringView a, QStringView b)
{
    const qsizetype rows = a.size() + 1, columns = b.size() + 1;
    // lengths[i * columns + j]: the longest common subsequence of a[i..] and b[j..].
    std::vector<quint16> lengths(std::size_t(rows * columns), 0);
    for (qsizetype i = a.size() - 1; i >= 0; --i)
        for (qsizetype j = b.size() - 1; j >= 0; --j)
            lengths[i * columns + j] = a[i] == b[j] ? lengths[(i + 1) * columns + j + 1] + 1
                                                    : std::max(lengths[(i + 1) * columns + j], lengths[i * columns + j + 1]);
    Alignment alignment{std::vector<bool>(std::size_t(b.size()), false), std::vector<bool>(std::size_t(columns), false)};
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] == b[j]) {
            alignment.kept[j] = true;
            ++i, ++j;
        } else if (lengths[(i + 1) * columns + j] >= lengths[i * columns + j + 1]) {
            alignment.droppedBefore[j] = true;
            ++i;
        } else {
            ++j;
        }
    }
    if (i < a.size())
        alignment.droppedBefore[j] = true;
    return alignment;
}

NameSpans spansOf(const Alignment& alignment, qsizetype size)
{
    NameSpans spans;
    for (qsizetype j = 0; j <= size; ++j) {
        const bool inserted = j < size && !alignment.kept[j];
        if (!inserted && !alignment.droppedBefore[j])
            continue;
        qsizetype end = j;
        while (end < size && !alignment.kept[end])
            ++end;
        spans.append({j, end - j});
        j = end;
    }
    return spans;
}

NameSpans joinedAcrossShortKeptRuns(const NameSpans& spans)
{
    NameSpans joined;
    for (const NameSpan& span : spans) {
        if (!joined.isEmpty() && span.start - (joined.last().start + joined.last().length) < shortestKeptRun)
            joined.last().length = span.start + span.length - joined.last().start;
        else
            joined.append(span);
    }
    return joined;
}

// Widens a run that would begin or end inside a surrogate pair of `name` to the whole pair.
NameSpan wholeCharacters(NameSpan span, QStringView name)
{
    if (span.start > 0 && span.start < name.size() && name[span.start].isLowSurrogate()) {
        --span.start;
        ++span.length;
    }
    const qsizetype end = span.start + span.length;
    if (end > 0 && end < name.size() && name[end - 1].isHighSurrogate())
        ++span.length;
    return span;
}

} // namespace

NameSpans changedSpans(QStringView oldName, QStringView newName)
{
    // The end first: a name that gains a prefix starting like itself ("2024 x" -> "2026_2024 x")
    // shows the whole prefix as added, not its tail.
    const qsizetype suffix = commonSuffix(oldName, newName);
    const qsizetype prefix = commonPrefix(oldName.chopped(suffix), newName.chopped(suffix));
    const QStringView oldMiddle = oldName.mid(prefix, oldName.size() - prefix - suffix);
    const QStringView newMiddle = newName.mid(prefix, newName.size() - prefix - suffix);
    if (oldMiddle.isEmpty() && newMiddle.isEmpty())
        return {};
    const bool small = (oldMiddle.size() + 1) * (newMiddle.size() + 1) <= largestComparison;
    NameSpans spans = small ? joinedAcrossShortKeptRuns(spansOf(align(oldMiddle, newMiddle), newMiddle.size()))
                            : NameSpans{{0, newMiddle.size()}};
    for (NameSpan& span : spans) {
        span.start += prefix;
        span = wholeCharacters(span, newName);
    }
    return spans;
}
