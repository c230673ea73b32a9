// Name filters: which names a listing keeps, by shell globs and by Perl patterns.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

class ConfinedScript;

/// A shell glob, matched against a whole name: `*` any run of characters, `?` one character,
/// `[...]` one of a set (ranges `a-z`, classes `[:digit:]`, `!` or `^` first to negate), a
/// backslash takes the character after it literally; every other character stands for itself, a
/// leading dot included. A character is a code point; each byte of a name that is not UTF-8
/// (a lone surrogate in its text) is one character of its own, which only `?`, `*`, a negated set
/// or that same byte matches.
class Glob {
public:
    /// The glob `pattern`, comparing letters without case unless `considerCase`.
    Glob(const QString& pattern, bool considerCase);
    /// Whether the whole of `name` matches.
    bool matches(const QString& name) const;

    struct Range {
        char32_t first;
        char32_t last;
    };
    using CharacterTest = bool (*)(char32_t);
    struct Set {
        bool negated = false;
        std::vector<Range> ranges;
        std::vector<CharacterTest> classes;
    };
    struct AnyCharacter {};
    struct AnyRun {};
    using Token = std::variant<char32_t, AnyCharacter, AnyRun, Set>;

private:
    bool considerCase_;
    std::vector<Token> tokens_;
};

/// Which names a listing keeps, beside the type, extension and length filters. A name is kept
/// when it matches one of the includes (globs and patterns alike) or there is none, and matches
/// none of the excludes.
struct NameFilters {
    QStringList includeGlobs{};
    QStringList excludeGlobs{};
    QStringList includePatterns{}; ///< Perl patterns, found anywhere in the name
    QStringList excludePatterns{};
    bool considerCase = false;   ///< letters of another case do not match

    /// Whether every name is kept.
    bool keepAll() const;
    friend bool operator==(const NameFilters&, const NameFilters&) = default;
};

/// Which of `names` the filters keep, one answer per name in order; or why they cannot tell: a
/// pattern that does not compile, or whose code failed or ran past its budget. The patterns run
/// as user code in `userCode`, each checked once and then asked about many names a call.
std::variant<QList<bool>, QString> namesKept(const ConfinedScript& userCode, const NameFilters& filters,
                                             const QStringList& names);
