#include "platform/TextSearch.h"

#include <algorithm>
#include <vector>

namespace {

// Below U+00C0 no character has a canonical decomposition or is a combining mark, so texts made
// only of such code units compare canonically exactly as they compare literally.
bool isPlain(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0xC0; });
}

char32_t codePointAt(const QString& text, qsizetype i, qsizetype* width)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *width = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    *width = 1;
    return c.unicode();
}

// The subject in canonical decomposition, cut into combining sequences (a starter and the marks
// that follow it). Each boundary pairs a position in the decomposed text with the position in
// the subject it came from, so that matches map back to the subject's code units.
struct Decomposition {
    struct Boundary {
        qsizetype decomposed;
        qsizetype original;
    };
    QString text;
    std::vector<Boundary> boundaries;

    explicit Decomposition(const QString& subject)
    {
        qsizetype i = 0;
        while (i < subject.size()) {
            const qsizetype start = i;
            qsizetype width = 0;
            codePointAt(subject, i, &width);
            i += width;
            while (i < subject.size() && QChar::combiningClass(codePointAt(subject, i, &width)) != 0)
                i += width;
            boundaries.push_back({text.size(), start});
            const QString sequence = subject.mid(start, i - start);
            text += isPlain(sequence) ? sequence : sequence.normalized(QString::NormalizationForm_D);
        }
        boundaries.push_back({text.size(), subject.size()});
    }

    const Boundary* boundaryAt(qsizetype decomposed) const
    {
        auto it = std::lower_bound(boundaries.begin(), boundaries.end(), decomposed,
                                   [](const Boundary& b, qsizetype p) { return b.decomposed < p; });
        return it != boundaries.end() && it->decomposed == decomposed ? &*it : nullptr;
    }

    qsizetype decomposedFrom(qsizetype original) const
    {
        auto it = std::lower_bound(boundaries.begin(), boundaries.end(), original,
                                   [](const Boundary& b, qsizetype p) { return b.original < p; });
        return it == boundaries.end() ? text.size() : it->decomposed;
    }
};

std::optional<TextRange> findCanonically(const QString& subject, const QString& needle, qsizetype from)
{
    const Decomposition subjectD(subject);
    const QString needleD = needle.normalized(QString::NormalizationForm_D);
    for (qsizetype at = subjectD.text.indexOf(needleD, subjectD.decomposedFrom(from)); at >= 0;
         at = subjectD.text.indexOf(needleD, at + 1)) {
        const auto* start = subjectD.boundaryAt(at);
        const auto* end = subjectD.boundaryAt(at + needleD.size());
        if (start && end)
            return TextRange{start->original, end->original - start->original};
    }
    return std::nullopt;
}

} // namespace

std::optional<TextRange> findText(const QString& subject, const QString& needle, Comparison comparison,
                                  qsizetype from)
{
    if (needle.isEmpty() || from < 0 || from > subject.size())
        return std::nullopt;
    if (comparison == Comparison::Canonical && !(isPlain(subject) && isPlain(needle)))
        return findCanonically(subject, needle, from);
    const qsizetype at = subject.indexOf(needle, from, Qt::CaseSensitive);
    if (at < 0)
        return std::nullopt;
    return TextRange{at, needle.size()};
}
