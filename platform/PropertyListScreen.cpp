#include "platform/PropertyListScreen.h"

#include <QByteArrayView>

#include <cstdint>

namespace {

const QByteArray binaryMagic = QByteArrayLiteral("bplist00");
constexpr qsizetype trailerSize = 32;

enum : std::uint8_t { asciiString = 0x5, utf16String = 0x6, dictionary = 0xD, integer = 0x1 };

// A reader of the binary form that answers nothing instead of reading past the data.
class BinaryReader {
public:
    explicit BinaryReader(QByteArrayView data) : data_(data) {}

    // The big-endian unsigned number of `width` bytes at `offset`.
    std::optional<std::uint64_t> number(std::uint64_t offset, std::uint64_t width) const
    {
        if (width < 1 || width > 8 || !holds(offset, width))
            return std::nullopt;
        std::uint64_t value = 0;
        for (std::uint64_t i = 0; i < width; ++i)
            value = value << 8 | std::uint8_t(data_[qsizetype(offset + i)]);
        return value;
    }

    bool holds(std::uint64_t offset, std::uint64_t length) const
    {
        const auto size = std::uint64_t(data_.size());
        return offset <= size && length <= size - offset;
    }

    QByteArrayView bytes(std::uint64_t offset, std::uint64_t length) const
    {
        return data_.sliced(qsizetype(offset), qsizetype(length));
    }

private:
    QByteArrayView data_;
};

// What an object's marker byte says: its kind, how many members or units it has, and where
// they start. A count of 15 in the marker means that an integer object holding it follows.
struct ObjectHead {
    std::uint8_t kind = 0;
    std::uint64_t count = 0;
    std::uint64_t contentOffset = 0;
};

std::optional<ObjectHead> objectHead(const BinaryReader& reader, std::uint64_t offset)
{
    const auto marker = reader.number(offset, 1);
    if (!marker)
        return std::nullopt;
    ObjectHead head{std::uint8_t(*marker >> 4), *marker & 0xF, offset + 1};
    if (head.count != 0xF || (head.kind != asciiString && head.kind != utf16String && head.kind != dictionary))
        return head;
    const auto countMarker = reader.number(offset + 1, 1);
    if (!countMarker || *countMarker >> 4 != integer || (*countMarker & 0xF) > 3)
        return std::nullopt;
    const std::uint64_t width = std::uint64_t(1) << (*countMarker & 0xF);
    const auto count = reader.number(offset + 2, width);
    if (!count)
        return std::nullopt;
    return ObjectHead{head.kind, *count, offset + 2 + width};
}

// Whether a text object holds the character U+0000; nothing when it cannot be read.
std::optional<bool> holdsNul(const BinaryReader& reader, const ObjectHead& text)
{
    const std::uint64_t unitSize = text.kind == utf16String ? 2 : 1;
    if (text.count > UINT64_MAX / unitSize || !reader.holds(text.contentOffset, text.count * unitSize))
        return std::nullopt;
    const QByteArrayView units = reader.bytes(text.contentOffset, text.count * unitSize);
    for (qsizetype i = 0; i < units.size(); i += qsizetype(unitSize))
        if (units[i] == 0 && units[i + qsizetype(unitSize) - 1] == 0)
            return true;
    return false;
}

// The layout the trailer gives: where each object starts and how wide a reference is.
struct Layout {
    std::uint64_t offsetWidth = 0;
    std::uint64_t referenceWidth = 0;
    std::uint64_t objectCount = 0;
    std::uint64_t tableOffset = 0;

    std::optional<std::uint64_t> objectOffset(const BinaryReader& reader, std::uint64_t object) const
    {
        return object < objectCount ? reader.number(tableOffset + object * offsetWidth, offsetWidth) : std::nullopt;
    }
};

std::optional<Layout> layoutOf(const BinaryReader& reader, std::uint64_t size)
{
    const std::uint64_t trailer = size - trailerSize;
    const auto offsetWidth = reader.number(trailer + 6, 1);
    const auto referenceWidth = reader.number(trailer + 7, 1);
    const auto objectCount = reader.number(trailer + 8, 8);
    const auto tableOffset = reader.number(trailer + 24, 8);
    if (!offsetWidth || !referenceWidth || !objectCount || !tableOffset || *offsetWidth < 1 || *offsetWidth > 8
        || *objectCount > size || !reader.holds(*tableOffset, *objectCount * *offsetWidth))
        return std::nullopt;
    return Layout{*offsetWidth, *referenceWidth, *objectCount, *tableOffset};
}

// The fault of one object: a dictionary with a key that holds U+0000 or cannot be followed.
std::optional<QString> dictionaryFault(const BinaryReader& reader, const Layout& layout, const ObjectHead& head)
{
    for (std::uint64_t k = 0; k < head.count; ++k) {
        const auto key = reader.number(head.contentOffset + k * layout.referenceWidth, layout.referenceWidth);
        const auto keyOffset = key ? layout.objectOffset(reader, *key) : std::nullopt;
        const auto keyHead = keyOffset ? objectHead(reader, *keyOffset) : std::nullopt;
        if (!keyHead)
            return QStringLiteral("a dictionary key cannot be found");
        if (keyHead->kind != asciiString && keyHead->kind != utf16String)
            continue; // the library refuses a key that is no text itself
        const auto nul = holdsNul(reader, *keyHead);
        if (!nul)
            return QStringLiteral("a dictionary key runs past the data");
        if (*nul)
            return QStringLiteral("a dictionary key holds the character U+0000");
    }
    return std::nullopt;
}

std::optional<QString> binaryFault(const QByteArray& data)
{
    const auto size = std::uint64_t(data.size());
    if (size < std::uint64_t(binaryMagic.size()) + trailerSize)
        return QStringLiteral("the binary data is too short");
    const BinaryReader reader(data);
    const auto layout = layoutOf(reader, size);
    if (!layout)
        return QStringLiteral("the binary trailer is damaged");
    // Limits the walk to the objects there are, each read once: a dictionary's count cannot
    // outgrow the data either, as each of its references takes at least a byte.
    for (std::uint64_t object = 0; object < layout->objectCount; ++object) {
        const auto offset = layout->objectOffset(reader, object);
        const auto head = offset ? objectHead(reader, *offset) : std::nullopt;
        if (!head)
            return QStringLiteral("an object cannot be found");
        if (head->kind != dictionary)
            continue;
        if (head->count > size || !reader.holds(head->contentOffset, head->count * layout->referenceWidth))
            return QStringLiteral("a dictionary runs past the data");
        if (auto fault = dictionaryFault(reader, *layout, *head))
            return fault;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> propertyListDataFault(const QByteArray& data)
{
    if (data.startsWith(binaryMagic))
        return binaryFault(data);
    if (data.contains('\0'))
        return QStringLiteral("the XML data holds a NUL byte");
    return std::nullopt;
}
