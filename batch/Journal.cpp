#include "batch/Journal.h"

#include "platform/FileNames.h"
#include "platform/FileSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <iterator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QByteArray header = QByteArrayLiteral("nominex-journal 2\n");
// The first format recorded each move as "done" once made, in blocks; it is still read.
const QByteArray firstHeader = QByteArrayLiteral("nominex-journal 1\n");
const QByteArray planMark = QByteArrayLiteral("\nplan ");
const QByteArray finishedLine = QByteArrayLiteral("finished");
constexpr qsizetype pendingLimit = 64 * 1024;
// The longest block of moves recorded in one write: some 12 KB of records.
constexpr qsizetype longestRecordBlock = 1024;

// Each step's kind is written as one letter.
constexpr char kindLetters[] = {'D', 'T', 'F'};

struct RecordWord {
    StepRecord record;
    QByteArrayView word;
};

const RecordWord recordWords[] = {
    {StepRecord::Begun, "move"},
    {StepRecord::Failed, "failed"},
    {StepRecord::TakenBack, "back"},
    {StepRecord::Begun, "done"},
};

// The records of the folders a batch makes, by the folder's number among the plan's new folders.
struct FolderWord {
    FolderRecord record;
    QByteArrayView word;
};

const FolderWord folderWords[] = {
    {FolderRecord::Begun, "mkdir"},
    {FolderRecord::NotMade, "nodir"},
};

QByteArray folderLine(FolderRecord record, qsizetype folder)
{
    const auto named = std::find_if(std::begin(folderWords), std::end(folderWords),
                                    [record](const FolderWord& word) { return word.record == record; });
    return named->word.toByteArray() + ' ' + QByteArray::number(folder) + '\n';
}

// The line that records `record` of step `step`.
QByteArray recordLine(StepRecord record, qsizetype step)
{
    const auto named = std::find_if(std::begin(recordWords), std::end(recordWords),
                                    [record](const RecordWord& word) { return word.record == record; });
    return named->word.toByteArray() + ' ' + QByteArray::number(step) + '\n';
}

// A batch records at most three lines for a step: its move, then that the move failed or was
// taken back, and that undo took it back. The longest is "failed " and the step's number.
qint64 recordRoom(qsizetype steps)
{
    const qint64 longestLine = qstrlen("failed ") + QByteArray::number(steps).size() + 1;
    return 3 * steps * longestLine + finishedLine.size() + 1;
}

// Names may hold spaces, line breaks and any byte: they are written percent-encoded, so a
// journal line is always a list of words separated by single spaces.
QByteArray encoded(const QString& name)
{
    return textToFileName(name).toPercentEncoding(QByteArrayLiteral("/"));
}

QString decoded(const QByteArray& word)
{
    return fileNameToText(QByteArray::fromPercentEncoding(word));
}

// An empty temporary name is written as "-", which no temporary name is.
QByteArray encodedTemporary(const QString& name)
{
    return name.isEmpty() ? QByteArrayLiteral("-") : encoded(name);
}

QByteArray checksum(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Makes a new name in `folder` durable; the errno value when it cannot, else 0.
int syncFolder(const QString& folder)
{
    const int fd = open(textToFileName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return errno;
    const int error = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    return error;
}

// Writes a plan to `file` in pieces, hashing as it goes, so that the journal of a large batch is
// never held whole in memory. Its last line counts the rows and steps and carries the checksum
// of everything before it.
class PlanWriter {
public:
    explicit PlanWriter(JournalFile& file) : m_file(file) {}

    bool write(const BatchPlan& plan)
    {
        m_text = header + "batch " + plan.id.toLatin1() + '\n';
        QHash<FolderNumber, qsizetype> folderNumbers; // a plan folder's number among the folders written
        QList<qsizetype> rowNumbers(plan.rows.size(), -1); // a plan row's number among the rows written
        qsizetype written = 0;
        for (qsizetype i = 0; i < plan.rows.size() && m_ok; ++i) {
            const PlannedRow& row = plan.rows[i];
            if (row.status != RowStatus::Planned)
                continue;
            if (!folderNumbers.contains(row.folder)) {
                folderNumbers.insert(row.folder, folderNumbers.size());
                append("folder " + encoded(plan.folders[row.folder]) + '\n');
            }
            rowNumbers[i] = written++;
            append("row " + QByteArray::number(folderNumbers.value(row.folder)) + ' '
                   + QByteArray::number(quint64(row.identity.device)) + ' '
                   + QByteArray::number(quint64(row.identity.inode)) + ' ' + encoded(row.original) + ' '
                   + encoded(row.newName) + ' ' + encodedTemporary(plan.temporary(i)) + '\n');
        }
        for (const BatchStep& step : plan.steps)
            append("step " + QByteArray::number(rowNumbers[step.row]) + ' ' + kindLetters[int(step.kind)] + '\n');
        for (const NewFolder& folder : plan.newFolders)
            append("newfolder " + QByteArray::number(rowNumbers[folder.row]) + ' ' + encoded(folder.path) + '\n');
        flush();
        m_text = "plan " + QByteArray::number(written) + ' ' + QByteArray::number(plan.steps.size()) + ' '
            + m_hash.result().toHex() + '\n';
        return m_ok && m_file.write(m_text);
    }

private:
    void append(const QByteArray& line)
    {
        m_text += line;
        if (m_text.size() >= pendingLimit)
            flush();
    }

    void flush()
    {
        m_hash.addData(m_text);
        m_ok = m_ok && m_file.write(m_text);
        m_text.resize(0);
    }

    JournalFile& m_file;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    QByteArray m_text;
    bool m_ok = true;
};

} // namespace

JournalFile::~JournalFile()
{
    close();
}

namespace {

// The lock is flock(2)'s: it goes with the process, so a journal whose writer was killed is
// free at once. Only another holder stops us: a file system without locks (some FUSE and
// network ones) is let be.
bool lock(int fd)
{
    return flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

} // namespace

bool JournalFile::create(const QString& path)
{
    m_fd = ::open(textToFileName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return m_fd >= 0 && lock(m_fd);
}

bool JournalFile::open(const QString& path)
{
    m_fd = ::open(textToFileName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (m_fd >= 0 && lock(m_fd))
        return true;
    const int error = errno;
    close();
    errno = error;
    return false;
}

bool JournalFile::write(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), size_t(bytes.size()));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            errno = written == 0 ? ENOSPC : errno;
            return false;
        }
        bytes = bytes.sliced(written);
    }
    return true;
}

bool JournalFile::record(StepRecord record, qsizetype step)
{
    return write(recordLine(record, step));
}

bool JournalFile::reserve(qint64 bytes)
{
    const off_t end = lseek(m_fd, 0, SEEK_END);
    if (end < 0 || fallocate(m_fd, FALLOC_FL_KEEP_SIZE, end, bytes) == 0)
        return true;
    return errno != ENOSPC && errno != EDQUOT && errno != EFBIG;
}

bool JournalFile::sync()
{
    return fsync(m_fd) == 0;
}

void JournalFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool JournalWriter::fail(const QString& reason)
{
    if (m_file.isOpen()) {
        m_file.close();
        QFile::remove(m_path + QStringLiteral(".part"));
        QFile::remove(m_path);
    }
    m_error = QStringLiteral("The journal could not be written, so nothing was renamed: %1").arg(reason);
    return false;
}

// The plan goes to a ".part" file that takes the journal's name only once it is on disk, so a
// journal never holds half a plan because of a crash while it was written. The space for the
// records of the moves is set aside with it: a disk too full for them stops the batch before
// its first move rather than in its middle.
bool JournalWriter::create(const JournalStore& store, const BatchPlan& plan)
{
    if (!QDir().mkpath(store.folder()))
        return fail(QStringLiteral("the folder \"%1\" cannot be made.").arg(store.folder()));
    QFile::setPermissions(store.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    store.removeAbandonedParts();
    m_path = store.newJournalPath(plan.id);
    m_stepCount = plan.steps.size();
    const qsizetype recordedItems = plan.steps.size() + plan.newFolders.size();
    const QString part = m_path + QStringLiteral(".part");
    if (!m_file.create(part))
        return fail(systemErrorText(errno));
    if (!PlanWriter(m_file).write(plan) || !m_file.reserve(recordRoom(recordedItems)) || !m_file.sync())
        return fail(systemErrorText(errno));
    const MoveResult named = moveWithoutReplacing(part, m_path);
    if (!named.moved)
        return fail(systemErrorText(named.error));
    if (const int error = syncFolder(store.folder()))
        return fail(systemErrorText(error));
    return true;
}

// A block in one write costs the system call of one record. A crash leaves at most one block of
// moves recorded and not made; the blocks grow from one move so that a short batch leaves none.
bool JournalWriter::recordMove(qsizetype step)
{
    if (step < m_recordedUntil)
        return true;
    const qsizetype end = std::min(step + m_blockLength, m_stepCount);
    QByteArray block;
    for (qsizetype next = step; next < end; ++next)
        block += recordLine(StepRecord::Begun, next);
    if (!m_file.write(block)) {
        m_error = QStringLiteral("The journal could not record the next move, so the batch stopped: %1")
                      .arg(systemErrorText(errno));
        return false;
    }
    m_recordedUntil = end;
    m_blockLength = std::min(2 * m_blockLength, longestRecordBlock);
    return true;
}

bool JournalWriter::recordFolder(qsizetype folder)
{
    if (m_file.write(folderLine(FolderRecord::Begun, folder)))
        return true;
    m_error = QStringLiteral("The journal could not record the next folder to make, so the batch stopped: %1")
                  .arg(systemErrorText(errno));
    return false;
}

void JournalWriter::recordFolderNotMade(qsizetype folder)
{
    m_file.write(folderLine(FolderRecord::NotMade, folder));
}

void JournalWriter::recordNotMade(qsizetype step)
{
    if (step < m_recordedUntil)
        m_file.record(StepRecord::Failed, step);
}

void JournalWriter::recordOutcome(StepRecord record, qsizetype step)
{
    m_file.record(record, step);
}

void JournalWriter::finish()
{
    m_file.write(QByteArray(finishedLine + '\n'));
    m_file.close();
}

void JournalWriter::discard()
{
    QFile::remove(m_path);
    m_file.close();
}

namespace {

// Reads the lines of a journal's plan, which checksum() has vouched for; nothing when a line
// does not say what its first word promises.
class PlanReader {
public:
    std::optional<BatchPlan> read(const QByteArray& text)
    {
        const QList<QByteArray> lines = text.split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (!readLine(lines[i].split(' ')))
                return std::nullopt;
        }
        return m_plan;
    }

private:
    bool readLine(const QList<QByteArray>& words)
    {
        const QByteArray& kind = words.first();
        if (kind == "batch" && words.size() == 2) {
            m_plan.id = QString::fromLatin1(words[1]);
            return true;
        }
        if (kind == "folder" && words.size() == 2) {
            m_plan.folders.append(decoded(words[1]));
            return true;
        }
        if (kind == "row" && words.size() == 7)
            return readRow(words);
        if (kind == "step" && words.size() == 3)
            return readStep(words);
        if (kind == "newfolder" && words.size() == 3)
            return readNewFolder(words);
        return false;
    }

    bool readRow(const QList<QByteArray>& words)
    {
        bool ok[3] = {};
        const qsizetype folder = words[1].toLongLong(&ok[0]);
        PlannedRow row;
        row.status = RowStatus::Planned;
        row.identity = {dev_t(words[2].toULongLong(&ok[1])), ino_t(words[3].toULongLong(&ok[2]))};
        if (!ok[0] || !ok[1] || !ok[2] || folder < 0 || folder >= m_plan.folders.size())
            return false;
        row.folder = FolderNumber(folder);
        row.original = decoded(words[4]);
        row.newName = decoded(words[5]);
        if (words[6] != "-")
            m_plan.temporaries.insert(m_plan.rows.size(), decoded(words[6]));
        m_plan.rows.append(row);
        return true;
    }

    bool readStep(const QList<QByteArray>& words)
    {
        bool ok = false;
        const qsizetype row = words[1].toLongLong(&ok);
        const char* letter = words[2].size() == 1 ? std::find(std::begin(kindLetters), std::end(kindLetters), words[2][0])
                                                  : std::end(kindLetters);
        if (!ok || row < 0 || row >= m_plan.rows.size() || letter == std::end(kindLetters))
            return false;
        m_plan.steps.append({qint32(row), StepKind(letter - std::begin(kindLetters))});
        return true;
    }

    bool readNewFolder(const QList<QByteArray>& words)
    {
        bool ok = false;
        const qsizetype row = words[1].toLongLong(&ok);
        if (!ok || row < 0 || row >= m_plan.rows.size())
            return false;
        m_plan.newFolders.append({row, decoded(words[2])});
        return true;
    }

    BatchPlan m_plan;
};

// The step a record line names, and what it records; nothing when the line is not a record.
std::optional<std::pair<qsizetype, StepRecord>> parsedRecord(QByteArrayView line, qsizetype steps)
{
    const qsizetype space = line.indexOf(' ');
    const QByteArrayView word = line.first(std::max<qsizetype>(space, 0));
    const auto named = std::find_if(std::begin(recordWords), std::end(recordWords),
                                    [word](const RecordWord& known) { return known.word == word; });
    bool ok = false;
    const qsizetype step = space < 0 ? -1 : line.sliced(space + 1).toLongLong(&ok);
    if (named == std::end(recordWords) || !ok || step < 0 || step >= steps)
        return std::nullopt;
    return std::pair{step, named->record};
}

// The new folder a folder record line names, and what it records; nothing when the line is not one.
std::optional<std::pair<qsizetype, FolderRecord>> parsedFolderRecord(QByteArrayView line, qsizetype folders)
{
    const qsizetype space = line.indexOf(' ');
    const QByteArrayView word = line.first(std::max<qsizetype>(space, 0));
    const auto named = std::find_if(std::begin(folderWords), std::end(folderWords),
                                    [word](const FolderWord& known) { return known.word == word; });
    bool ok = false;
    const qsizetype folder = space < 0 ? -1 : line.sliced(space + 1).toLongLong(&ok);
    if (named == std::end(folderWords) || !ok || folder < 0 || folder >= folders)
        return std::nullopt;
    return std::pair{folder, named->record};
}

// Records a line about a new folder in `journal`; false when the line is not one.
bool readFolderRecord(QByteArrayView line, Journal& journal)
{
    const auto record = parsedFolderRecord(line, journal.plan.newFolders.size());
    if (record)
        journal.folderRecords[record->first] = record->second;
    return record.has_value();
}

// The records after the plan, as far as they are whole lines: a line cut short, or a tail of
// zeros or garbage, ends them.
void readRecords(QByteArrayView text, Journal& journal)
{
    journal.records = QList<StepRecord>(journal.plan.steps.size(), StepRecord::None);
    journal.folderRecords = QList<FolderRecord>(journal.plan.newFolders.size(), FolderRecord::None);
    for (qsizetype end = text.indexOf('\n'); end >= 0; end = text.indexOf('\n')) {
        const QByteArrayView line = text.first(end);
        text = text.sliced(end + 1);
        if (line == finishedLine) {
            journal.finished = true;
            continue;
        }
        if (readFolderRecord(line, journal))
            continue;
        const auto record = parsedRecord(line, journal.plan.steps.size());
        if (!record)
            return;
        journal.records[record->first] = record->second;
    }
}

JournalReading damaged(const QString& path, const QString& why)
{
    return {std::nullopt, QStringLiteral("The journal \"%1\" is damaged (%2); nothing was changed.").arg(path, why)};
}

} // namespace

JournalReading readJournal(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("There is no journal \"%1\": %2.").arg(path, file.errorString())};
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith(header) && !bytes.startsWith(firstHeader))
        return {std::nullopt, QStringLiteral("\"%1\" is not a Nominex journal; nothing was changed.").arg(path)};
    const qsizetype mark = bytes.indexOf(planMark);
    const qsizetype end = mark < 0 ? -1 : bytes.indexOf('\n', mark + planMark.size());
    if (end < 0)
        return {std::nullopt, QStringLiteral("The journal \"%1\" ends before its plan does; nothing was changed.").arg(path)};
    const QList<QByteArray> counts = bytes.mid(mark + planMark.size(), end - mark - planMark.size()).split(' ');
    if (counts.size() != 3 || counts[2] != checksum(QByteArrayView(bytes).first(mark + 1)))
        return damaged(path, QStringLiteral("its plan does not match its checksum"));
    Journal journal;
    const auto plan = PlanReader().read(bytes.first(mark));
    if (!plan || QByteArray::number(plan->rows.size()) != counts[0] || QByteArray::number(plan->steps.size()) != counts[1])
        return damaged(path, QStringLiteral("its plan cannot be read"));
    journal.plan = *plan;
    readRecords(QByteArrayView(bytes).sliced(end + 1), journal);
    return {journal, QString()};
}
