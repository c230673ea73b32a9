#include "engine/DuplicateCheckList.h"

#include "platform/NameComparison.h"

#include <algorithm>

namespace {

constexpr quint64 emptyHash = 14695981039346656037ull;

// FNV-1a over the code units, one text after the other, so a path hashes the same however
// it splits into folder and name, and a folder's hash is a start for each of its names.
quint64 addToHash(quint64 hash, QStringView text)
{
    for (QChar c : text)
        hash = (hash ^ c.unicode()) * 1099511628211ull;
    return hash;
}

// What a number follows in a numbered name. The space only parts the number from a stem; a
// name must not start with one it never had.
QString numberStart(const QString& stem)
{
    return stem.isEmpty() ? stem : stem + u' ';
}

quint32 tagOf(quint64 hash)
{
    return quint32(hash >> 32);
}

// Whether the text a + b is the text c + d.
bool sameJoinedText(QStringView a, QStringView b, QStringView c, QStringView d)
{
    if (a.size() + b.size() != c.size() + d.size())
        return false;
    if (a.size() > c.size()) {
        std::swap(a, c);
        std::swap(b, d);
    }
    // c is a followed by the start of b; what b has left is d.
    const QStringView startOfB = c.mid(a.size());
    return c.startsWith(a) && b.startsWith(startOfB) && b.mid(startOfB.size()) == d;
}

// Whether `view` is a view of all of `text`, which then needs no comparing.
bool viewsAllOf(QStringView view, const QString& text)
{
    return view.data() == text.constData() && view.size() == text.size();
}

} // namespace

quint64 DuplicateCheckList::hashOf(QStringView folder, QStringView name) const
{
    // The rows of a folder share its text, so the folder is mostly the last one added.
    const bool lastFolder = !folders_.empty() && viewsAllOf(folder, folders_.back().path);
    return addToHash(lastFolder ? folders_.back().hash : addToHash(emptyHash, folder), name);
}

bool DuplicateCheckList::holds(QStringView folder, QStringView name, quint64 hash) const
{
    if (slots_.empty())
        return false;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask; slots_[i].entry >= 0; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.hashTag != tagOf(hash))
            continue;
        const Entry& entry = entries_[size_t(slot.entry)];
        if (sameJoinedText(folders_[size_t(entry.folder)].path, entry.name, folder, name))
            return true;
    }
    return false;
}

bool DuplicateCheckList::contains(QStringView folder, QStringView name) const
{
    return holds(folder, name, hashOf(folder, name));
}

qint32 DuplicateCheckList::folderNumber(const QString& folder)
{
    if (!folders_.empty() && viewsAllOf(folder, folders_.back().path))
        return qint32(folders_.size() - 1);
    const auto known = folderNumbers_.constFind(folder);
    if (known != folderNumbers_.cend())
        return *known;
    // A folder that is not there holds nothing to meet: its names compare as they are written.
    const bool ignoresCase = nameComparisonAt(folder) == NameComparison::IgnoringCase;
    folders_.push_back({folder, addToHash(emptyHash, folder), ignoresCase});
    return *folderNumbers_.insert(folder, qint32(folders_.size() - 1));
}

void DuplicateCheckList::rehash(size_t slotCount)
{
    slots_.assign(slotCount, Slot());
    const size_t mask = slots_.size() - 1;
    for (size_t n = 0; n < entries_.size(); ++n) {
        const quint64 hash = addToHash(folders_[size_t(entries_[n].folder)].hash, entries_[n].name);
        size_t i = hash & mask;
        while (slots_[i].entry >= 0)
            i = (i + 1) & mask;
        slots_[i] = {qint32(n), tagOf(hash)};
    }
}

void DuplicateCheckList::add(qint32 folder, const QString& name, quint64 hash)
{
    entries_.push_back({name, folder});
    if (entries_.size() * 2 > slots_.size()) {
        rehash(std::max<size_t>(16, slots_.size() * 2));
        return;
    }
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].entry >= 0)
        i = (i + 1) & mask;
    slots_[i] = {qint32(entries_.size() - 1), tagOf(hash)};
}

bool DuplicateCheckList::holdsKey(qint32 folder, const QString& name) const
{
    const auto keys = keysByFolder_.constFind(folder);
    return keys != keysByFolder_.cend() && keys->contains(comparisonKey(name, NameComparison::IgnoringCase));
}

void DuplicateCheckList::addKey(qint32 folder, const QString& name)
{
    keysByFolder_[folder].insert(comparisonKey(name, NameComparison::IgnoringCase));
}

void DuplicateCheckList::append(const QString& folder, const QString& name)
{
    const qint32 number = folderNumber(folder);
    add(number, name, addToHash(folders_[size_t(number)].hash, name));
    if (folders_[size_t(number)].ignoresCase)
        addKey(number, name);
}

bool DuplicateCheckList::insert(const QString& folder, const QString& name)
{
    const qint32 number = folderNumber(folder);
    const quint64 hash = addToHash(folders_[size_t(number)].hash, name);
    const bool ignoresCase = folders_[size_t(number)].ignoresCase;
    if (holds(folder, name, hash) || (ignoresCase && holdsKey(number, name)))
        return false;
    add(number, name, hash);
    if (ignoresCase)
        addKey(number, name);
    return true;
}

void DuplicateCheckList::reserve(qsizetype count)
{
    entries_.reserve(size_t(count));
    size_t slotCount = std::max<size_t>(16, slots_.size());
    while (size_t(count) * 2 > slotCount)
        slotCount *= 2;
    if (slotCount > slots_.size())
        rehash(slotCount);
}

void DuplicateCheckList::clear()
{
    // Let the memory go too: the last batch may have been far larger than the next.
    std::vector<Folder>().swap(folders_);
    folderNumbers_ = QHash<QString, qint32>();
    std::vector<Entry>().swap(entries_);
    std::vector<Slot>().swap(slots_);
    firstFreeHint_ = QHash<NumberedStem, qint32>();
    keysByFolder_ = QHash<qint32, QSet<QString>>();
}

QStringList DuplicateCheckList::list() const
{
    QStringList paths;
    paths.reserve(size());
    for (const Entry& entry : entries_)
        paths.append(folders_[size_t(entry.folder)].path + entry.name);
    return paths;
}

QString DuplicateCheckList::firstFreeNumberedName(const QString& folder, const QString& stem, const QString& extension)
{
    const QString start = numberStart(stem);
    qint32& number = firstFreeHint_[{folder, stem, extension}];
    number = std::max(number, 1);
    const qint32 inFolder = folderNumber(folder);
    QString name;
    while (!isFree(inFolder, folder, name = start + QString::number(number) + extension))
        ++number;
    return name;
}

QStringList DuplicateCheckList::insertTogether(const QString& folder, const QString& stem, const QStringList& extensions)
{
    const qint32 inFolder = folderNumber(folder);
    const auto allFree = [&](const QStringList& names) {
        return std::all_of(names.cbegin(), names.cend(), [&](const QString& name) { return isFree(inFolder, folder, name); });
    };
    const auto namesOf = [&extensions](const QString& start) {
        QStringList names;
        for (const QString& extension : extensions)
            names.append(start + extension);
        return names;
    };
    QStringList names = namesOf(stem);
    for (qint32 number = 1; !allFree(names); ++number)
        names = namesOf(numberStart(stem) + QString::number(number));
    for (const QString& name : names)
        append(folder, name);
    return names;
}

bool DuplicateCheckList::isFree(qint32 inFolder, const QString& folder, const QString& name) const
{
    return !contains(folder, name) && !(folders_[size_t(inFolder)].ignoresCase && holdsKey(inFolder, name));
}
