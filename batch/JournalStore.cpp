/*
 * Keeps the journals of applied batches in one folder, where each file name carries its state: the
 * UTC time the batch was applied, its id, and a suffix for what became of it. Since every name
 * starts with a fixed-width time, sorting names in reverse gives newest first. journals and
 * allJournals list paths, which pathOf, batchId and appliedAt read back. undonePath and
 * partlyUndonePath change a journal's suffix through stem. A probe with flock decides whether a
 * file is held, both for removing abandoned ".part" files and for isInUse.
 */
#include "batch/JournalStore.h"

#include "platform/FileNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString journalSuffix = QStringLiteral(".journal");
const QString undoneSuffix = QStringLiteral(".undone");
const QString partlyUndoneSuffix = QStringLiteral(".partial");
const QString partSuffix = QStringLiteral(".part");
// The journal's name begins with the time it was applied at, then the batch's id.
const QString timeFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");
constexpr qsizetype idLength = 8;

// The journal's name without the suffix of its state.
QString stem(const QString& journal)
{
    // Only ".journal" and ".partial" are stripped, so "x.journal" and "x.partial" both lead to
    // "x", and then to "x.undone".
    for (const QString& suffix : {journalSuffix, partlyUndoneSuffix}) {
        if (journal.endsWith(suffix))
            return journal.chopped(suffix.size());
    }
    return journal;
}

// Whether a process holds the file at `path` with its lock. A file that cannot be opened is
// taken as held: it is not ours to remove.
bool isHeld(const QString& path)
{
    // With O_NOFOLLOW a symlink fails to open, so it counts as held and is never removed.
    const int fd = open(textToFileName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return true;
    // The non-blocking exclusive lock fails at once if another open description holds one; if it
    // succeeds, closing the descriptor drops it again.
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

// The base directory for state files: $XDG_STATE_HOME when it is an absolute path (relative
// ones are to be ignored), else ~/.local/state.
QString stateHome()
{
    const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset or empty variable also falls through to the home directory.
    if (configured.startsWith(u'/'))
        return configured;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

} // namespace

JournalStore JournalStore::standard()
{
    JournalStore store(stateHome() + QStringLiteral("/nominex"));
    store.setLimits(historyLimitsOfSettings());
    return store;
}

JournalStore::JournalStore(const QString& folder)
    : m_folder(folder.endsWith(u'/') ? folder : folder + u'/')
{
}

QString JournalStore::newJournalPath(const QString& id) const
{
    // UTC keeps names sorting in time order whatever the local zone is.
    const QString time = QDateTime::currentDateTimeUtc().toString(timeFormat);
    return m_folder + time + u'-' + id + journalSuffix;
}

QStringList JournalStore::journals() const
{
    // Reverse name order is newest first, because each name begins with its time.
    QStringList names = QDir(m_folder).entryList({u'*' + journalSuffix}, QDir::Files, QDir::Name | QDir::Reversed);
    for (QString& name : names)
        name.prepend(m_folder);
    return names;
}

QStringList JournalStore::allJournals() const
{
    const QStringList patterns = {u'*' + journalSuffix, u'*' + partlyUndoneSuffix, u'*' + undoneSuffix};
    QStringList names = QDir(m_folder).entryList(patterns, QDir::Files, QDir::Name | QDir::Reversed);
    for (QString& name : names)
        name.prepend(m_folder);
    return names;
}

QString JournalStore::pathOf(const QString& name) const
{
    if (name.contains(u'/'))
        return name;
    // An eight-letter name is first tried as a batch id; when no journal has that id, it falls
    // through to a file of that name.
    if (name.size() == idLength) {
        const QStringList journals = allJournals();
        const auto named = std::find_if(journals.cbegin(), journals.cend(),
                                        [&name](const QString& journal) { return batchId(journal) == name; });
        if (named != journals.cend())
            return *named;
    }
    return m_folder + name;
}

QString JournalStore::batchId(const QString& journal)
{
    const QString name = journal.mid(journal.lastIndexOf(u'/') + 1);
    // The id starts after the 19-letter time and its "-", at offset 20, and is 8 letters long.
    return name.mid(timeFormat.size() + 1, idLength);
}

QDateTime JournalStore::appliedAt(const QString& journal)
{
    const QString name = journal.mid(journal.lastIndexOf(u'/') + 1);
    QDateTime time = QDateTime::fromString(name.left(timeFormat.size()), timeFormat);
    time.setTimeZone(QTimeZone::utc());
    return time;
}

void JournalStore::removeAbandonedParts() const
{
    // QDir::Hidden also lists part files whose names start with ".".
    for (const QString& name : QDir(m_folder).entryList({u'*' + partSuffix}, QDir::Files | QDir::Hidden)) {
        const QString path = m_folder + name;
        if (!isHeld(path))
            QFile::remove(path);
    }
}

bool JournalStore::isInUse(const QString& journal)
{
    return isHeld(journal);
}

QString JournalStore::undonePath(const QString& journal)
{
    return stem(journal) + undoneSuffix;
}

QString JournalStore::partlyUndonePath(const QString& journal)
{
    return stem(journal) + partlyUndoneSuffix;
}

bool JournalStore::isUndone(const QString& journal)
{
    return journal.endsWith(undoneSuffix);
}

bool JournalStore::isPartlyUndone(const QString& journal)
{
    return journal.endsWith(partlyUndoneSuffix);
}
