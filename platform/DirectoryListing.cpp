#include "platform/DirectoryListing.h"

#include "platform/ListedFolder.h"

#include <algorithm>
#include <array>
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

// Appends to `keys` a text whose order by code units is the natural order of names up to its
// final tie-break. A digit run becomes "0", its length and its digits without leading zeros:
// the "0" places it among other characters as its first digit would be placed, and within runs
// the length decides before the digits do. Other characters are case folded.
void appendNaturalSortKey(QStringView name, QString& keys)
{
    for (qsizetype i = 0; i < name.size();) {
        if (!isAsciiDigit(name[i])) {
            keys += name[i++].toCaseFolded();
            continue;
        }
        const QStringView run = digitRun(name, i);
        keys += u'0';
        keys += QChar(char16_t(run.size()));
        keys += run;
    }
}

// The first code units of a sort key as numbers, the first unit in the highest bits and zeros
// past the key's end (the zero, lowest of units, puts a key before the longer keys it starts):
// heads in order are keys in order as far as they reach. A sort compares the heads side by side
// and follows a key into the heap only when they tie, which for a million names is what makes
// the sort fast.
using KeyHead = std::array<quint64, 3>;

KeyHead keyHead(QStringView key)
{
    constexpr qsizetype unitsPerWord = 4;
    KeyHead head{};
    const qsizetype units = std::min(key.size(), qsizetype(head.size()) * unitsPerWord);
    for (qsizetype i = 0; i < units; ++i)
        head[i / unitsPerWord] |= quint64(key[i].unicode()) << (16 * (unitsPerWord - 1 - i % unitsPerWord));
    return head;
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
    // Every key in one text, each from its start to the next one's: one allocation, not one a name.
    QString keys;
    std::vector<qsizetype> starts;
    starts.reserve(size_t(count) + 1);
    for (qsizetype i = 0; i < count; ++i) {
        starts.push_back(keys.size());
        appendNaturalSortKey(nameAt(i), keys);
    }
    starts.push_back(keys.size());
    const auto keyAt = [&](qsizetype i) { return QStringView(keys).sliced(starts[i], starts[i + 1] - starts[i]); };

    struct Keyed {
        KeyHead head;
        qsizetype position;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        keyed.push_back({keyHead(keyAt(i)), i});
    // Names of one key differ only in case or leading zeros: those few are asked for again.
    const auto less = [&](const Keyed& a, const Keyed& b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (const int c = keyAt(a.position).compare(keyAt(b.position)))
            return c < 0;
        return nameAt(a.position) < nameAt(b.position);
    };
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const Keyed& a, const Keyed& b) { return descending ? less(b, a) : less(a, b); });
    QList<qsizetype> positions;
    positions.reserve(count);
    for (const Keyed& entry : keyed)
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
