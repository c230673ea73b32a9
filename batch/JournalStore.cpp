#include "batch/JournalStore.h"

#include <QDateTime>
#include <QDir>

namespace {

const QString journalSuffix = QStringLiteral(".journal");
const QString undoneSuffix = QStringLiteral(".undone");

// The base directory for state files: $XDG_STATE_HOME when it is an absolute path (relative
// ones are to be ignored), else ~/.local/state.
QString stateHome()
{
    const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
    if (configured.startsWith(u'/'))
        return configured;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

} // namespace

JournalStore JournalStore::standard()
{
    return JournalStore(stateHome() + QStringLiteral("/nominex"));
}

JournalStore::JournalStore(const QString& folder)
    : m_folder(folder.endsWith(u'/') ? folder : folder + u'/')
{
}

QString JournalStore::newJournalPath(const QString& id) const
{
    const QString time = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    return m_folder + time + u'-' + id + journalSuffix;
}

QStringList JournalStore::journals() const
{
    QStringList names = QDir(m_folder).entryList({u'*' + journalSuffix}, QDir::Files, QDir::Name | QDir::Reversed);
    for (QString& name : names)
        name.prepend(m_folder);
    return names;
}

QString JournalStore::pathOf(const QString& name) const
{
    return name.contains(u'/') ? name : m_folder + name;
}

QString JournalStore::undonePath(const QString& journal)
{
    return journal.endsWith(journalSuffix) ? journal.chopped(journalSuffix.size()) + undoneSuffix : journal + undoneSuffix;
}
