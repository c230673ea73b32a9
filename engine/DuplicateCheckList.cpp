#include "engine/DuplicateCheckList.h"

#include <algorithm>

namespace {

// FNV-1a over the code units, one text after the other, so a path hashes the same however
// it splits into folder and name.
quint64 addToHash(quint64 hash, QStringView text)
{
    for (QChar c : text)
        hash = (hash ^ c.unicode()) * 1099511628211ull;
    return hash;
}

// The code unit at `index` of the text folder + name.
QChar unitAt(QStringView folder, QStringView name, qsizetype index)
{
    return index < folder.size() ? folder[index] : name[index - folder.size()];
}

} // namespace

quint64 DuplicateCheckList::hashOf(QStringView folder, QStringView name)
{
    return addToHash(addToHash(14695981039346656037ull, folder), name);
}

bool DuplicateCheckList::equals(const Entry& entry, QStringView folder, QStringView name) const
{
    const qsizetype length = entry.folder.size() + entry.name.size();
    if (length != folder.size() + name.size())
        return false;
    for (qsizetype k = 0; k < length; ++k)
        if (unitAt(entry.folder, entry.name, k) != unitAt(folder, name, k))
            return false;
    return true;
}

bool DuplicateCheckList::contains(QStringView folder, QStringView name) const
{
    if (slots_.empty())
        return false;
    const quint64 hash = hashOf(folder, name);
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask; slots_[i] >= 0; i = (i + 1) & mask) {
        const Entry& entry = entries_[size_t(slots_[i])];
        if (entry.hash == hash && equals(entry, folder, name))
            return true;
    }
    return false;
}

void DuplicateCheckList::rehash(size_t slotCount)
{
    slots_.assign(slotCount, -1);
    const size_t mask = slots_.size() - 1;
    for (size_t n = 0; n < entries_.size(); ++n) {
        size_t i = entries_[n].hash & mask;
        while (slots_[i] >= 0)
            i = (i + 1) & mask;
        slots_[i] = qint32(n);
    }
}

void DuplicateCheckList::append(const QString& folder, const QString& name)
{
    entries_.push_back({folder, name, hashOf(folder, name)});
    if (entries_.size() * 2 > slots_.size()) {
        rehash(std::max<size_t>(16, slots_.size() * 2));
        return;
    }
    const size_t mask = slots_.size() - 1;
    size_t i = entries_.back().hash & mask;
    while (slots_[i] >= 0)
        i = (i + 1) & mask;
    slots_[i] = qint32(entries_.size() - 1);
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
    std::vector<Entry>().swap(entries_);
    std::vector<qint32>().swap(slots_);
    firstFreeHint_ = QHash<std::pair<QString, QString>, qint32>();
}

QStringList DuplicateCheckList::list() const
{
    QStringList paths;
    paths.reserve(size());
    for (const Entry& entry : entries_)
        paths.append(entry.folder + entry.name);
    return paths;
}

QString DuplicateCheckList::firstFreeNumberedName(const QString& folder, const QString& stem, const QString& extension)
{
    // The space only parts the number from a stem; a name must not start with one it never had.
    const QString numberStart = stem.isEmpty() ? stem : stem + u' ';
    qint32& number = firstFreeHint_[{folder + stem, extension}];
    number = std::max(number, 1);
    QString name;
    while (contains(folder, name = numberStart + QString::number(number) + extension))
        ++number;
    return name;
}
