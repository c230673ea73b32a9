#include "platform/DirectoryListing.h"

#include "platform/ListedFolder.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <vector>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The digit run starting at `i`, without its leading zeros; `i` moves past the run.
QStringView digitRun(QStringView text, qsizetype& i)
{
    while (i < text.size() && text[i] == u'0' && i + 1 < text.size() && isAsciiDigit(text[i + 1]))
        ++i;
    const qsizetype start = i;
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    return text.sliced(start, i - start);
}

// Compares two digit runs by value: the longer run (without leading zeros) is larger, runs of
// one length compare digit by digit.
int compareNumbers(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// The natural comparison without the final tie-break.
int naturalCompare(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            if (const int c = compareNumbers(digitRun(a, i), digitRun(b, j)))
                return c;
            continue;
        }
        const char16_t x = a[i++].toCaseFolded().unicode();
        const char16_t y = b[j++].toCaseFolded().unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return (i < a.size()) - (j < b.size());
}

// The case folding of one code unit; the ASCII letters, most of any name, without the table.
char16_t foldedUnit(QChar c)
{
    const char16_t unit = c.unicode();
    if (unit >= 0x80)
        return c.toCaseFolded().unicode();
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit - u'A' + u'a') : unit;
}

// Hands the units of the sort key of `name` to `take`, in order, until it returns false. A
// key's order by code units is the natural order of names up to its final tie-break. A digit
// run becomes "0", its length and its digits without leading zeros: the "0" places it among
// other characters as its first digit would be placed, and within runs the length decides
// before the digits do. Other characters are case folded.
template <typename Take>
void forEachSortKeyUnit(QStringView name, Take take)
{
    for (qsizetype i = 0; i < name.size();) {
        if (!isAsciiDigit(name[i])) {
            if (!take(foldedUnit(name[i++])))
                return;
            continue;
        }
        const QStringView run = digitRun(name, i);
        if (!take(u'0') || !take(char16_t(run.size())))
            return;
        for (const QChar digit : run)
            if (!take(digit.unicode()))
                return;
    }
}

bool isAscii(QStringView name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// What a sort learns from one look at all the names before it keys them.
struct NameSurvey {
    qsizetype sharedPrefix = 0; ///< units every name starts with alike, case folded, not ending in a digit
    bool ascii = true;          ///< every unit of every name is ASCII
};

NameSurvey surveyNames(qsizetype count, const std::function<QString(qsizetype)>& nameAt)
{
    NameSurvey survey;
    const QString first = count > 0 ? nameAt(0) : QString();
    qsizetype shared = first.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = nameAt(i);
        const qsizetype most = std::min(shared, name.size());
        shared = 0;
        while (shared < most && foldedUnit(name[shared]) == foldedUnit(first[shared]))
            ++shared;
        survey.ascii = survey.ascii && isAscii(name);
    }
    // A digit run the names share may go on differently in each, so the shared start ends
    // before it; what remains reads the same, and keys the same, in every name.
    while (shared > 0 && isAsciiDigit(first[shared - 1]))
        --shared;
    survey.sharedPrefix = shared;
    return survey;
}

// The first units of a name's sort key as one number, the first unit in the highest bits and
// zeros past the key's end (the zero, lowest of units, puts a key before the longer keys it
// starts): heads in order are keys in order as far as they reach. The start every name shares
// is left out, and where every name is ASCII a unit takes a byte, so a head reaches eight
// units into what tells the names apart; a unit too large for its bits ends the head. A sort
// compares the heads side by side and builds whole keys only for names whose heads tie, which
// for a million names is what makes the sort fast.
class KeyHeads {
public:
    explicit KeyHeads(const NameSurvey& survey) : skipped_(survey.sharedPrefix), bitsPerUnit_(survey.ascii ? 8 : 16)
    {
    }

    quint64 head(QStringView name) const
    {
        const quint64 largest = (quint64(1) << bitsPerUnit_) - 1;
        quint64 head = 0;
        int shift = 64;
        forEachSortKeyUnit(name.sliced(skipped_), [&](char16_t unit) {
            shift -= bitsPerUnit_;
            head |= std::min<quint64>(unit, largest) << shift;
            return unit < largest && shift > 0;
        });
        return head;
    }

private:
    qsizetype skipped_;
    int bitsPerUnit_;
};

struct HeadedPosition {
    quint64 head;
    qsizetype position;
};

// Puts `run`, names whose heads tie, held in position order, into natural order: by whole keys
// built for these names alone, then by code units; equal names keep their order.
void orderTiedNames(std::span<HeadedPosition> run, const std::function<QString(qsizetype)>& nameAt, bool descending)
{
    std::vector<char16_t> units;
    std::vector<size_t> starts{0};
    for (const HeadedPosition& entry : run) {
        forEachSortKeyUnit(nameAt(entry.position), [&units](char16_t unit) {
            units.push_back(unit);
            return true;
        });
        starts.push_back(units.size());
    }
    const auto keyOf = [&](size_t member) {
        return QStringView(units.data() + starts[member], qsizetype(starts[member + 1] - starts[member]));
    };
    const auto less = [&](size_t a, size_t b) {
        if (const int c = keyOf(a).compare(keyOf(b)))
            return c < 0;
        return nameAt(run[a].position) < nameAt(run[b].position);
    };
    std::vector<size_t> members(run.size());
    std::iota(members.begin(), members.end(), size_t(0));
    std::stable_sort(members.begin(), members.end(),
                     [&](size_t a, size_t b) { return descending ? less(b, a) : less(a, b); });
    std::vector<qsizetype> positions;
    positions.reserve(run.size());
    for (const size_t member : members)
        positions.push_back(run[member].position);
    for (size_t i = 0; i < run.size(); ++i)
        run[i].position = positions[i];
}

} // namespace

bool naturalNameLess(const QString& a, const QString& b)
{
    if (const int c = naturalCompare(a, b))
        return c < 0;
    return a < b;
}

QList<qsizetype> naturalOrder(qsizetype count, const std::function<QString(qsizetype)>& nameAt, bool descending)
{
    const KeyHeads heads(surveyNames(count, nameAt));
    std::vector<HeadedPosition> keyed;
    keyed.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        keyed.push_back({heads.head(nameAt(i)), i});
    // Equal heads in position order: a stable sort's order, without the stable sort's buffer
    // as large again as the heads.
    std::sort(keyed.begin(), keyed.end(), [descending](const HeadedPosition& a, const HeadedPosition& b) {
        if (a.head != b.head)
            return descending ? b.head < a.head : a.head < b.head;
        return a.position < b.position;
    });
    for (auto run = keyed.begin(); run != keyed.end();) {
        const auto end = std::find_if(run, keyed.end(), [&](const HeadedPosition& k) { return k.head != run->head; });
        if (end - run > 1)
            orderTiedNames(std::span(run, end), nameAt, descending);
        run = end;
    }
    QList<qsizetype> positions;
    positions.reserve(count);
    for (const HeadedPosition& entry : keyed)
        positions.append(entry.position);
    return positions;
}


QList<DirectoryEntry> inNaturalOrder(QList<DirectoryEntry> entries)
{
    QList<DirectoryEntry> sorted;
    sorted.reserve(entries.size());
    for (const qsizetype i : naturalOrder(entries.size(), [&entries](qsizetype i) { return entries[i].name; }))
        sorted.append(std::move(entries[i]));
    return sorted;
}

std::optional<QList<DirectoryEntry>> directoryListing(const QString& path)
{
    auto entries = ListedFolder(path).entries();
    if (!entries)
        return std::nullopt;
    return inNaturalOrder(std::move(*entries));
}

std::optional<QStringList> directoryEntries(const QString& path)
{
    const auto entries = directoryListing(path);
    if (!entries)
        return std::nullopt;
    QStringList names;
    names.reserve(entries->size());
    for (const DirectoryEntry& entry : *entries)
        names.append(entry.name);
    return names;
}
