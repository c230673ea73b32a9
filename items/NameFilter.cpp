#include "items/NameFilter.h"

#include "engine/PatternSearch.h"

#include <QChar>

#include <algorithm>
#include <string_view>

namespace {

// The code points of a text; a lone surrogate (a byte of a name that is not UTF-8) is one of
// its own, so it is one character to a glob and equals only itself.
std::vector<char32_t> codePoints(const QString& text)
{
    std::vector<char32_t> points;
    points.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            points.push_back(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            points.push_back(c.unicode());
        }
    }
    return points;
}

char32_t folded(char32_t c, bool considerCase)
{
    return considerCase || QChar::isSurrogate(c) ? c : QChar::toCaseFolded(c);
}

// The character classes a set may name, as a shell knows them.
struct CharacterClass {
    const char16_t* name;
    Glob::CharacterTest test;
};

const CharacterClass characterClasses[] = {
    {u"[:alpha:]", [](char32_t c) { return QChar::isLetter(c); }},
    {u"[:digit:]", [](char32_t c) { return c >= U'0' && c <= U'9'; }},
    {u"[:alnum:]", [](char32_t c) { return QChar::isLetterOrNumber(c); }},
    {u"[:upper:]", [](char32_t c) { return QChar::isUpper(c); }},
    {u"[:lower:]", [](char32_t c) { return QChar::isLower(c); }},
    {u"[:space:]", [](char32_t c) { return QChar::isSpace(c); }},
    {u"[:punct:]", [](char32_t c) { return QChar::isPunct(c) || QChar::isSymbol(c); }},
};

// Whether `glob` spells, from `at`, a class name; its length and test when it does.
const CharacterClass* classAt(const std::vector<char32_t>& glob, size_t at)
{
    for (const CharacterClass& named : characterClasses) {
        const std::u16string_view name(named.name);
        if (at + name.size() <= glob.size()
            && std::equal(name.begin(), name.end(), glob.begin() + qsizetype(at)))
            return &named;
    }
    return nullptr;
}

// The set that starts at the "[" at `open`, and the position after its "]"; nothing when no
// "]" closes it, and the "[" then stands for itself.
std::optional<std::pair<Glob::Set, size_t>> setAt(const std::vector<char32_t>& glob, size_t open, bool considerCase)
{
    Glob::Set set;
    size_t at = open + 1;
    if (at < glob.size() && (glob[at] == U'!' || glob[at] == U'^')) {
        set.negated = true;
        ++at;
    }
    // A "]" first in the set is one of its members.
    for (bool first = true; at < glob.size(); first = false) {
        if (glob[at] == U']' && !first)
            return std::pair(std::move(set), at + 1);
        if (const CharacterClass* named = classAt(glob, at)) {
            set.classes.push_back(named->test);
            at += std::u16string_view(named->name).size();
            continue;
        }
        if (glob[at] == U'\\' && at + 1 < glob.size())
            ++at;
        const char32_t low = folded(glob[at], considerCase);
        char32_t high = low;
        if (at + 2 < glob.size() && glob[at + 1] == U'-' && glob[at + 2] != U']') {
            at += 2;
            if (glob[at] == U'\\' && at + 1 < glob.size())
                ++at;
            high = folded(glob[at], considerCase);
        }
        set.ranges.push_back({low, high});
        ++at;
    }
    return std::nullopt;
}

bool inSet(const Glob::Set& set, char32_t c, char32_t original)
{
    const bool member = std::any_of(set.ranges.begin(), set.ranges.end(),
                                     [c](const Glob::Range& r) { return r.first <= c && c <= r.last; })
        || std::any_of(set.classes.begin(), set.classes.end(),
                       [original](Glob::CharacterTest test) { return test(original); });
    return member != set.negated;
}

} // namespace

Glob::Glob(const QString& pattern, bool considerCase) : considerCase_(considerCase)
{
    const std::vector<char32_t> glob = codePoints(pattern);
    for (size_t at = 0; at < glob.size();) {
        const char32_t c = glob[at];
        if (c == U'*') {
            // A run of stars is one star.
            if (tokens_.empty() || !std::holds_alternative<AnyRun>(tokens_.back()))
                tokens_.emplace_back(AnyRun{});
            ++at;
        } else if (c == U'?') {
            tokens_.emplace_back(AnyCharacter{});
            ++at;
        } else if (auto set = c == U'[' ? setAt(glob, at, considerCase) : std::nullopt) {
            tokens_.emplace_back(std::move(set->first));
            at = set->second;
        } else {
            const bool escaped = c == U'\\' && at + 1 < glob.size();
            tokens_.emplace_back(folded(glob[escaped ? at + 1 : at], considerCase));
            at += escaped ? 2 : 1;
        }
    }
}

bool Glob::matches(const QString& text) const
{
    const std::vector<char32_t> name = codePoints(text);
    const auto matchesOne = [&](const Token& token, char32_t original) {
        const char32_t c = folded(original, considerCase_);
        if (const auto* literal = std::get_if<char32_t>(&token))
            return *literal == c;
        if (const auto* set = std::get_if<Set>(&token))
            return inSet(*set, c, original);
        return std::holds_alternative<AnyCharacter>(token);
    };
    // Each star first takes nothing, and on a mismatch further on the last star takes one more
    // character: with only stars to backtrack to, going back to the last one is enough.
    size_t t = 0;
    size_t n = 0;
    std::optional<std::pair<size_t, size_t>> lastStar;
    while (n < name.size()) {
        if (t < tokens_.size() && std::holds_alternative<AnyRun>(tokens_[t])) {
            lastStar = std::pair(++t, n);
        } else if (t < tokens_.size() && matchesOne(tokens_[t], name[n])) {
            ++t;
            ++n;
        } else if (lastStar) {
            t = lastStar->first;
            n = ++lastStar->second;
        } else {
            return false;
        }
    }
    while (t < tokens_.size() && std::holds_alternative<AnyRun>(tokens_[t]))
        ++t;
    return t == tokens_.size();
}

bool NameFilters::keepAll() const
{
    return includeGlobs.isEmpty() && excludeGlobs.isEmpty() && includePatterns.isEmpty() && excludePatterns.isEmpty();
}

namespace {

std::vector<Glob> globsOf(const QStringList& patterns, bool considerCase)
{
    std::vector<Glob> globs;
    for (const QString& pattern : patterns)
        globs.emplace_back(pattern, considerCase);
    return globs;
}

bool matchesOne(const std::vector<Glob>& globs, const QString& name)
{
    return std::any_of(globs.begin(), globs.end(), [&name](const Glob& glob) { return glob.matches(name); });
}

// The patterns of the filters as the runner tests them, each named as a message names it.
QList<PatternTest> patternTests(const QStringList& patterns, const char* kind, bool considerCase)
{
    QList<PatternTest> tests;
    for (const QString& pattern : patterns)
        tests.append({pattern, considerCase, QStringLiteral("the %1 pattern \"%2\"").arg(QLatin1String(kind), pattern)});
    return tests;
}

// Sets `kept` to `verdict` for each name of `kept` equal to `when` that holds a match of `test`.
// Only those names are asked about, many a call.
std::optional<QString> settle(const ConfinedScript& userCode, const PatternTest& test, const QStringList& names,
                              QList<bool>& kept, bool when, bool verdict)
{
    QList<qsizetype> asked;
    QStringList subjects;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (kept[i] == when) {
            asked.append(i);
            subjects.append(names[i]);
        }
    // A call per name would cost a round trip to the runner per name; a block costs one.
    constexpr qsizetype blockSize = 1000;
    std::optional<QString> failure;
    matchAll(userCode, test, subjects, blockSize,
             [&](qsizetype first, const QList<bool>& matches) {
                 for (qsizetype i = 0; i < matches.size(); ++i)
                     if (matches[i])
                         kept[asked[first + i]] = verdict;
             },
             failure);
    return failure;
}

} // namespace

std::variant<QList<bool>, QString> namesKept(const ConfinedScript& userCode, const NameFilters& filters,
                                             const QStringList& names)
{
    const QList<PatternTest> includes = patternTests(filters.includePatterns, "include", filters.considerCase);
    const QList<PatternTest> excludes = patternTests(filters.excludePatterns, "exclude", filters.considerCase);
    // Every pattern is checked before any name is asked about: a pattern that does not compile
    // fails the listing even where no name would have reached it.
    for (const PatternTest& test : includes + excludes)
        if (auto problem = checkPatternTest(userCode, test))
            return *problem;

    const std::vector<Glob> includeGlobs = globsOf(filters.includeGlobs, filters.considerCase);
    const std::vector<Glob> excludeGlobs = globsOf(filters.excludeGlobs, filters.considerCase);
    const bool noIncludes = includeGlobs.empty() && includes.isEmpty();
    QList<bool> kept;
    kept.reserve(names.size());
    for (const QString& name : names)
        kept.append(noIncludes || matchesOne(includeGlobs, name));
    // A pattern is asked only about the names it can still change: an include about the names
    // not included yet, an exclude about the names still kept.
    for (const PatternTest& test : includes)
        if (auto failure = settle(userCode, test, names, kept, false, true))
            return *failure;
    for (qsizetype i = 0; i < names.size(); ++i)
        kept[i] = kept[i] && !matchesOne(excludeGlobs, names[i]);
    for (const PatternTest& test : excludes)
        if (auto failure = settle(userCode, test, names, kept, true, false))
            return *failure;
    return kept;
}
