// The journal reader: any bytes read as a journal, or as why there is none; and once the plan
// has been read, whatever follows it (a tail torn by a power loss, zero-filled blocks) never
// makes the batch impossible to undo.
#include "batch/Journal.h"
#include "fuzz/FuzzCheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

const QByteArray planMark = QByteArrayLiteral("\nplan ");

JournalReading readJournalBytes(const QByteArray& bytes)
{
    static const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fuzz.journal"));
    QFile file(path);
    fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
              "the journal can be written for reading");
    file.close();
    return readJournal(path);
}

// The journal up to and with the line that closes its plan; nothing when there is none.
std::optional<QByteArray> planPart(const QByteArray& bytes)
{
    const qsizetype mark = bytes.indexOf(planMark);
    const qsizetype end = mark < 0 ? -1 : bytes.indexOf('\n', mark + planMark.size());
    return end < 0 ? std::nullopt : std::optional<QByteArray>(bytes.first(end + 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const JournalReading whole = readJournalBytes(bytes);
    fuzzCheck(whole.journal.has_value() == whole.error.isEmpty(), "a journal, or why there is none");
    const std::optional<QByteArray> plan = planPart(bytes);
    if (!plan || !readJournalBytes(*plan).journal)
        return 0;
    fuzzCheck(whole.journal.has_value(), "a journal whose plan reads is read, whatever follows the plan");
    return 0;
}
