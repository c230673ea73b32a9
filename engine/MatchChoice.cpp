/*
 * Works out which matches of a search a MatchChoice picks, how it is spelled for the compartment
 * and the command line, and applies it to a literal replacement. chosen() turns the choice into an
 * index range; replacedLiterally() clamps that range to the matches it actually found.
 */
#include "engine/MatchChoice.h"

#include <QList>

#include <algorithm>

std::pair<qsizetype, qsizetype> MatchChoice::chosen(qsizetype matches) const
{
    const qsizetype n = count;
    switch (kind) {
    case Kind::All: break;
    // Counts from the front give 0..n-1 (n = 3: 0..2); from the back, matches + n onward (n = -2
    // of 5: 3..4). When -n exceeds the matches, first goes negative (n = -9 of 5: -4..4), and the
    // caller clamps it to 0.
    case Kind::Limit: return n > 0 ? std::pair{qsizetype(0), n - 1} : std::pair{matches + n, matches - 1};
    case Kind::Only: {
        // An index past the last match is not caught here: n = 7 of 5 gives {6, 6}, and
        // replacedLiterally's loop then runs from 4 down to 6, so it does nothing.
        const qsizetype index = n > 0 ? n - 1 : matches + n;
        // Past either end there is no such match: the empty range.
        return index < 0 ? std::pair{qsizetype(1), qsizetype(0)} : std::pair{index, index};
    }
    }
    return {0, matches - 1};
}

QString MatchChoice::code() const
{
    switch (kind) {
    case Kind::All: break;
    case Kind::Limit: return u'L' + QString::number(count);
    case Kind::Only: return u'O' + QString::number(count);
    }
    return QStringLiteral("a");
}

QString MatchChoice::optionText() const
{
    switch (kind) {
    case Kind::All: break;
    case Kind::Limit: return QStringLiteral("--replace-limit %1").arg(count);
    case Kind::Only: return QStringLiteral("--replace-nth %1").arg(count);
    }
    return QString();
}

QString replacedLiterally(const QString& text, const QString& find, const QString& replace,
                          Qt::CaseSensitivity sensitivity, const MatchChoice& choice)
{
    if (find.isEmpty())
        return text;
    if (choice.kind == MatchChoice::Kind::All)
        return QString(text).replace(find, replace, sensitivity);
    QList<qsizetype> starts;
    // Each search resumes past the whole match, so matches never overlap: "aaa" searched for "aa"
    // yields one match at 0.
    for (qsizetype at = text.indexOf(find, 0, sensitivity); at >= 0; at = text.indexOf(find, at + find.size(), sensitivity))
        starts.append(at);
    const auto [first, last] = choice.chosen(starts.size());
    QString result = text;
    // From the end, so that the earlier matches keep their places.
    for (qsizetype i = std::min(last, starts.size() - 1); i >= std::max<qsizetype>(first, 0); --i)
        result.replace(starts[i], find.size(), replace);
    return result;
}
