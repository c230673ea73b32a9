// MatchChoice: which matches of a search its replacement replaces.
#pragma once

#include <QString>

#include <optional>
#include <utility>

/// All matches (the default), the first or last few, or only one of them.
struct MatchChoice {
    enum class Kind {
        All,   ///< every match
        Limit, ///< `count` > 0: the first `count` matches; < 0: the last -`count`
        Only,  ///< only the `count`-th match (1 the first); < 0 counts from the end, -1 the last
    };
    Kind kind = Kind::All;
    qint32 count = 0;
    friend bool operator==(const MatchChoice&, const MatchChoice&) = default;

    /// The choice of the first `count` matches, or the last -`count`; all for 0.
    static MatchChoice limit(qint32 count) { return count == 0 ? MatchChoice{} : MatchChoice{Kind::Limit, count}; }
    /// The choice of only the `count`-th match; all for 0.
    static MatchChoice only(qint32 count) { return count == 0 ? MatchChoice{} : MatchChoice{Kind::Only, count}; }

    /// The first and last index (from 0) of the matches replaced among `matches`; an empty
    /// range (first > last) when none is.
    std::pair<qsizetype, qsizetype> chosen(qsizetype matches) const;
    /// The choice as the compartment reads it: "a", "L<count>" or "O<count>".
    QString code() const;
    /// The command line's option for it ("--replace-limit 2"); empty for all.
    QString optionText() const;
};

/// `text` with the chosen matches of the literal `find` replaced by `replace`; an empty `find`
/// finds nothing.
QString replacedLiterally(const QString& text, const QString& find, const QString& replace,
                          Qt::CaseSensitivity sensitivity, const MatchChoice& choice);
