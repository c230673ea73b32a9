/*
 * Loads the project's compiled "ui" tables and checks that they translate, then damages copies one
 * field at a time and checks that both TranslationTable::isWellFormed and TranslationTable::load
 * refuse every damaged copy. The helpers walk a table as magicSize bytes followed by sections,
 * each with a one-byte tag and a four-byte big-endian length, and they rewrite fields in place.
 * The Bundle test puts a damaged table where Bundle::localizedString looks, checks that the
 * default text comes back, and then checks that a good table translates.
 */
#include "platform/TranslationTable.h"
#include "platform/Bundle.h"

#include "tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

// The project's "ui" table as the build compiles it, and with a contexts section.
const QString plainTable = QStringLiteral(NOMINEX_TEST_TABLES "/ui_en.qm");
const QString compressedTable = QStringLiteral(NOMINEX_TEST_TABLES "/ui_en_compressed.qm");

// Tags of the sections the damage cases reach; sectionHeader compares them with the first byte of
// each section.
enum : std::uint8_t { contextsTag = 0x2f, hashesTag = 0x42, messagesTag = 0x69 };
constexpr qsizetype magicSize = 16;
constexpr qsizetype sectionHeaderSize = 5;

// A file that cannot be read records a failure and gives an empty array.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Reads width bytes starting at at, most significant first, so the bytes 01 02 read with width 2
// give 0x0102, which is 258.
std::uint32_t bigEndianAt(const QByteArray& bytes, qsizetype at, int width)
{
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | std::uint8_t(bytes[at + i]);
    return value;
}

// Writes the low width bytes of value, from the last byte back, so bigEndianAt reads the same
// number again.
void setBigEndianAt(QByteArray& bytes, qsizetype at, int width, std::uint32_t value)
{
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[at + i] = char(value & 0xff);
}

// Where the header of the section `tag` starts in a well-formed table.
qsizetype sectionHeader(const QByteArray& table, std::uint8_t tag)
{
    // Each step passes a header and the length it declares: a section of length 10 at offset 16
    // puts the next header at 16 + 5 + 10 = 31.
    for (qsizetype at = magicSize; at < table.size(); at += sectionHeaderSize + bigEndianAt(table, at + 1, 4)) {
        if (std::uint8_t(table[at]) == tag)
            return at;
    }
    ADD_FAILURE() << "no section " << int(tag);
    // Returning 0 after the failure points callers at the start of the file instead of throwing.
    return 0;
}

qsizetype sectionData(const QByteArray& table, std::uint8_t tag)
{
    return sectionHeader(table, tag) + sectionHeaderSize;
}

// Builds a section to append: the tag, the four-byte big-endian size of data, then data itself.
QByteArray section(std::uint8_t tag, const QByteArray& data)
{
    QByteArray header(sectionHeaderSize, '\0');
    header[0] = char(tag);
    setBigEndianAt(header, 1, 4, std::uint32_t(data.size()));
    return header + data;
}

// The first bucket of the contexts section that names a context, and where that name is.
struct ContextBucket {
    qsizetype slot;
    qsizetype name;
};

// The contexts data starts with a two-byte bucket count, then that many two-byte slots, then the
// names. A nonzero slot is an offset into the names in two-byte units. With 3 buckets at c, names
// start at c + 8, and a slot holding 5 points at c + 18.
ContextBucket firstContextBucket(const QByteArray& table)
{
    const qsizetype contexts = sectionData(table, contextsTag);
    const std::uint32_t buckets = bigEndianAt(table, contexts, 2);
    const qsizetype names = contexts + 2 + 2 * qsizetype(buckets);
    // A slot of 0 names no context and is passed over.
    for (qsizetype slot = contexts + 2; slot < names; slot += 2) {
        if (const std::uint32_t offset = bigEndianAt(table, slot, 2))
            return {slot, names + 2 * qsizetype(offset)};
    }
    ADD_FAILURE() << "no context named";
    return {};
}

struct Damage {
    const char* what;
    // Refers to one of the two file-scope paths defined above, which outlive this array.
    const QString& table;
    std::function<void(QByteArray&)> damage;
};

// Each damage starts from a good table and breaks one field. Cases that edit a section locate it
// before changing anything, so the section walk still runs over well-formed bytes.
const Damage damages[] = {
    {"wrong magic", plainTable, [](QByteArray& t) { t[0] = char(t[0] ^ 1); }},
    {"empty file", plainTable, [](QByteArray& t) { t.clear(); }},
    {"magic alone, cut in the first section header", plainTable, [](QByteArray& t) { t.truncate(magicSize + 3); }},
    {"cut inside the messages", plainTable,
     [](QByteArray& t) { t.truncate(sectionData(t, messagesTag) + 10); }},
    {"a section longer than the file", plainTable,
     [](QByteArray& t) { setBigEndianAt(t, sectionHeader(t, messagesTag) + 1, 4, 0x7fffffff); }},
    {"hash offset past the messages", plainTable,
     [](QByteArray& t) { setBigEndianAt(t, sectionData(t, hashesTag) + 4, 4, 0x00ffffff); }},
    {"hash offset inside a message", plainTable,
     [](QByteArray& t) { setBigEndianAt(t, sectionData(t, hashesTag) + 4, 4, 1); }},
    {"hashes out of order", plainTable,
     [](QByteArray& t) { setBigEndianAt(t, sectionData(t, hashesTag), 4, 0xffffffff); }},
    {"hashes cut inside an entry", plainTable,
     [](QByteArray& t) {
         // Lowering the declared length by four and removing four bytes keeps the file consistent
         // in size, but the section no longer holds whole entries.
         const qsizetype header = sectionHeader(t, hashesTag);
         setBigEndianAt(t, header + 1, 4, bigEndianAt(t, header + 1, 4) - 4);
         t.remove(header + sectionHeaderSize, 4);
     }},
    {"message record longer than the messages", plainTable,
     [](QByteArray& t) { setBigEndianAt(t, sectionData(t, messagesTag) + 1, 4, 0x04000002); }},
    {"unknown message record", plainTable, [](QByteArray& t) { t[sectionData(t, messagesTag)] = char(0x55); }},
    {"dependencies on other tables", plainTable,
     [](QByteArray& t) { t += section(0x96, QByteArrayLiteral("\0\0\0\x0a/etc/passwd")); }},
    {"unknown section", plainTable, [](QByteArray& t) { t += section(0x11, QByteArrayLiteral("xx")); }},
    {"a section given twice", plainTable, [](QByteArray& t) { t += section(0xa7, QByteArrayLiteral("en")); }},
    {"zero context buckets", compressedTable,
     [](QByteArray& t) { setBigEndianAt(t, sectionData(t, contextsTag), 2, 0); }},
    {"more context buckets than the section holds", compressedTable,
     [](QByteArray& t) { setBigEndianAt(t, sectionData(t, contextsTag), 2, 0xffff); }},
    {"context bucket past the names", compressedTable,
     [](QByteArray& t) { setBigEndianAt(t, firstContextBucket(t).slot, 2, 0x7fff); }},
    {"context name longer than the names", compressedTable,
     [](QByteArray& t) { t[firstContextBucket(t).name] = char(0xff); }},
};

// Throws on an unknown title so that a misspelt name fails the test instead of applying no damage.
const Damage& damageNamed(std::string_view what)
{
    for (const Damage& d : damages) {
        if (d.what == what)
            return d;
    }
    throw std::logic_error("no such damage");
}

class TranslationTableFiles : public testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // Truncate makes a rewrite under the same name replace the whole file, and the check also
        // requires every byte to be written.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
        return path;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(TranslationTableFiles, TheProjectsTablesLoadAndTranslate)
{
    for (const QString& path : {plainTable, compressedTable}) {
        const auto table = TranslationTable::load(write(u"ui_en.qm"_s, readFile(path)));
        ASSERT_TRUE(table) << path.toStdString();
        EXPECT_EQ(table->translate("ui", "sample_original_name"), u"Holiday Photo.JPG"_s) << path.toStdString();
        // An unknown text or an unknown context gives an empty string rather than the original.
        EXPECT_EQ(table->translate("ui", "no such text"), QString()) << path.toStdString();
        EXPECT_EQ(table->translate("no such context", "sample_original_name"), QString()) << path.toStdString();
    }
}

TEST_F(TranslationTableFiles, ADamagedTableIsAbsent)
{
    for (const Damage& d : damages) {
        QByteArray bytes = readFile(d.table);
        d.damage(bytes);
        // Both the check on the bytes in memory and a load from a file must refuse the copy.
        EXPECT_FALSE(TranslationTable::isWellFormed(bytes)) << d.what;
        EXPECT_FALSE(TranslationTable::load(write(u"damaged.qm"_s, bytes))) << d.what;
    }
}

TEST_F(TranslationTableFiles, AMissingFileIsAbsent)
{
    EXPECT_FALSE(TranslationTable::load(dir.filePath(u"none.qm"_s)));
}

// The table that once crashed the look-up: a message's context record claims 64 MiB.
TEST_F(TranslationTableFiles, ABundleWithADamagedTableGivesTheDefaultText)
{
    const QString bundle = dir.filePath(u"Nominex.app"_s);
    // The folder inside the bundle where the table is placed for Bundle to find.
    const QString tables = bundle + u"/Contents/Resources/translations/"_s;
    ASSERT_TRUE(QDir().mkpath(tables));
    QByteArray bytes = readFile(plainTable);
    damageNamed("message record longer than the messages").damage(bytes);
    // write takes a name relative to dir, which reaches into the bundle made above.
    write(u"Nominex.app/Contents/Resources/translations/ui_en.qm"_s, bytes);
    EXPECT_EQ(Bundle(bundle).localizedString(u"sample_original_name"_s, u"default"_s, u"ui"_s), u"default"_s);

    // Replacing the file with the good table shows that the default came from the damage and not
    // from a look-up that found nothing.
    write(u"Nominex.app/Contents/Resources/translations/ui_en.qm"_s, readFile(plainTable));
    EXPECT_EQ(Bundle(bundle).localizedString(u"sample_original_name"_s, u"default"_s, u"ui"_s),
              u"Holiday Photo.JPG"_s);
}
