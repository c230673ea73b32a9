#include "platform/TranslationTable.h"

#include <QFile>

#include <array>
#include <cstdint>
#include <optional>
#include <set>

namespace {

constexpr std::array<std::uint8_t, 16> magic = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                                0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};

// Our tables are a few kilobytes; anything near Qt's int limit is not one of them.
constexpr qsizetype largestTable = 64 * 1024 * 1024;

enum class SectionTag : std::uint8_t {
    contexts = 0x2f,
    hashes = 0x42,
    messages = 0x69,
    numerusRules = 0x88,
    dependencies = 0x96,
    language = 0xa7,
};

enum class RecordTag : std::uint8_t {
    end = 1,
    translation = 3,
    sourceText = 6,
    context = 7,
    comment = 8,
};

// The sections of a table, each empty when absent.
struct Sections {
    QByteArrayView contexts;
    QByteArrayView hashes;
    QByteArrayView messages;
};

// A forward-only reader over a byte range that refuses to step past its end.
class Reader {
public:
    explicit Reader(QByteArrayView bytes, qsizetype position = 0) : bytes_(bytes), position_(position) {}

    qsizetype position() const { return position_; }
    bool atEnd() const { return position_ == bytes_.size(); }

    std::optional<std::uint32_t> bigEndian(int width)
    {
        if (remaining() < width)
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i)
            value = value << 8 | std::uint8_t(bytes_[position_++]);
        return value;
    }
    std::optional<QByteArrayView> take(std::uint64_t size)
    {
        if (std::uint64_t(remaining()) < size)
            return std::nullopt;
        const QByteArrayView taken = bytes_.sliced(position_, qsizetype(size));
        position_ += qsizetype(size);
        return taken;
    }

private:
    qsizetype remaining() const { return bytes_.size() - position_; }

    QByteArrayView bytes_;
    qsizetype position_;
};

// Splits the table after the magic into its sections: each known at most once, none that
// names other files to load, every length inside the file.
std::optional<Sections> sectionsOf(QByteArrayView bytes)
{
    if (!bytes.startsWith(QByteArrayView(magic.data(), magic.size())))
        return std::nullopt;
    Reader reader(bytes, qsizetype(magic.size()));
    Sections sections;
    std::set<std::uint32_t> seen;
    while (!reader.atEnd()) {
        const auto tag = reader.bigEndian(1);
        const auto length = reader.bigEndian(4);
        const auto data = length ? reader.take(*length) : std::nullopt;
        if (!data || !seen.insert(*tag).second)
            return std::nullopt;
        switch (SectionTag(*tag)) {
        case SectionTag::contexts: sections.contexts = *data; break;
        case SectionTag::hashes: sections.hashes = *data; break;
        case SectionTag::messages: sections.messages = *data; break;
        case SectionTag::numerusRules:
        case SectionTag::language: break;
        case SectionTag::dependencies:
        default: return std::nullopt;
        }
    }
    return sections;
}

// One message: records of a tag and a 32-bit length with that many bytes, up to an end tag.
bool skipMessage(Reader& reader)
{
    for (;;) {
        const auto tag = reader.bigEndian(1);
        if (!tag)
            return false;
        switch (RecordTag(*tag)) {
        case RecordTag::end: return true;
        case RecordTag::translation:
        case RecordTag::sourceText:
        case RecordTag::context:
        case RecordTag::comment: break;
        default: return false;
        }
        const auto length = reader.bigEndian(4);
        if (!length || (RecordTag(*tag) == RecordTag::translation && *length % 2 != 0) || !reader.take(*length))
            return false;
    }
}

// The offsets at which the messages start; nothing when the section is not whole messages.
std::optional<std::set<std::uint32_t>> messageStarts(QByteArrayView messages)
{
    std::set<std::uint32_t> starts;
    Reader reader(messages);
    while (!reader.atEnd()) {
        starts.insert(std::uint32_t(reader.position()));
        if (!skipMessage(reader))
            return std::nullopt;
    }
    return starts;
}

// Hash entries (hash, message offset) sorted by hash, each pointing at the start of a message.
bool hashesAreWellFormed(QByteArrayView hashes, QByteArrayView messages)
{
    const auto starts = messageStarts(messages);
    if (!starts || hashes.size() % 8 != 0)
        return false;
    Reader reader(hashes);
    std::uint32_t previousHash = 0;
    while (!reader.atEnd()) {
        const std::uint32_t hash = *reader.bigEndian(4);
        const std::uint32_t offset = *reader.bigEndian(4);
        if (hash < previousHash || !starts->contains(offset))
            return false;
        previousHash = hash;
    }
    return true;
}

// From a bucket's first name, length-prefixed names each padded to an even size, up to a zero
// length or the end of the pool.
bool contextChainIsWellFormed(QByteArrayView pool, qsizetype start)
{
    Reader reader(pool, start);
    while (!reader.atEnd()) {
        const std::uint32_t length = *reader.bigEndian(1);
        if (length == 0)
            return true;
        if (!reader.take(length + (length + 1) % 2))
            return false;
    }
    return true;
}

// A 16-bit bucket count (never zero: the context's hash is taken modulo it), that many 16-bit
// offsets in 2-byte units into the pool of names that follows, each a whole chain of names.
bool contextsAreWellFormed(QByteArrayView contexts)
{
    if (contexts.isEmpty())
        return true;
    Reader reader(contexts);
    const auto buckets = reader.bigEndian(2);
    if (!buckets || *buckets == 0)
        return false;
    const auto table = reader.take(std::uint64_t(*buckets) * 2);
    if (!table)
        return false;
    const QByteArrayView pool = contexts.sliced(reader.position());
    Reader offsets(*table);
    while (!offsets.atEnd()) {
        const qsizetype start = qsizetype(*offsets.bigEndian(2)) * 2;
        if (start != 0 && (start >= pool.size() || !contextChainIsWellFormed(pool, start)))
            return false;
    }
    return true;
}

} // namespace

bool TranslationTable::isWellFormed(QByteArrayView bytes)
{
    const auto sections = sectionsOf(bytes);
    return sections && bytes.size() <= largestTable && hashesAreWellFormed(sections->hashes, sections->messages)
           && contextsAreWellFormed(sections->contexts);
}

std::unique_ptr<TranslationTable> TranslationTable::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestTable)
        return nullptr;
    QByteArray bytes = file.readAll();
    if (!isWellFormed(bytes))
        return nullptr;
    std::unique_ptr<TranslationTable> table(new TranslationTable(std::move(bytes)));
    const auto* data = reinterpret_cast<const uchar*>(table->bytes_.constData());
    if (!table->translator_.load(data, int(table->bytes_.size())))
        return nullptr;
    return table;
}

QString TranslationTable::translate(const char* context, const char* source) const
{
    return translator_.translate(context, source);
}
