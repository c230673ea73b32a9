/*
 * Builds a throwaway folder for the batch tests and reads it back, working on names as bytes
 * through textToFileName, fileNameToText and POSIX calls. Inside one QTemporaryDir, files are made
 * under "items/" while the journal store points at "state/nominex" beside it, so journals never
 * show up among the items. Each file holds its own name, which lets namesWithContents show where
 * every item went after renames.
 */
#include "BatchFixture.h"

#include "platform/FileNames.h"
#include "platform/FileSystem.h"

#include <QDir>

#include <dirent.h>
#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

// Files are made and read by their bytes: Qt's own file names would turn a name that is not
// UTF-8 into U+FFFD.
BatchFolder::BatchFolder() : BatchFolder(QDir::tempPath()) {}

BatchFolder::BatchFolder(const QString& parent) : m_dir(parent + QStringLiteral("/batch-XXXXXX"))
{
    // The tree is removed by the destructor, which walks it by bytes.
    m_dir.setAutoRemove(false);
    m_location = m_dir.path() + QStringLiteral("/items/");
    mkdir(textToFileName(m_location).constData(), 0755);
}

BatchFolder::~BatchFolder()
{
    // FTW_DEPTH visits a folder's contents before the folder, so remove() finds each folder empty;
    // FTW_PHYS removes links rather than following them.
    nftw(textToFileName(m_dir.path()).constData(),
         [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16, FTW_DEPTH | FTW_PHYS);
}

JournalStore BatchFolder::store() const
{
    return JournalStore(m_dir.path() + QStringLiteral("/state/nominex"));
}

void BatchFolder::addFile(const QString& name) const
{
    // O_EXCL makes adding an existing name fail the assertion instead of overwriting it.
    const int fd = open(textToFileName(m_location + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0) << qPrintable(name);
    const QByteArray bytes = textToFileName(name);
    ASSERT_EQ(write(fd, bytes.constData(), bytes.size()), bytes.size());
    close(fd);
}

void BatchFolder::addFiles(const QStringList& names) const
{
    for (const QString& name : names)
        addFile(name);
}

void BatchFolder::addFolder(const QString& name) const
{
    ASSERT_EQ(mkdir(textToFileName(m_location + name).constData(), 0755), 0);
}

QStringList BatchFolder::names() const
{
    QStringList names;
    DIR* dir = opendir(textToFileName(m_location).constData());
    while (const dirent* entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(fileNameToText(name));
    }
    closedir(dir);
    names.sort();
    return names;
}

QByteArray BatchFolder::content(const QString& name) const
{
    const int fd = open(textToFileName(m_location + name).constData(), O_RDONLY);
    if (fd < 0)
        return QByteArrayLiteral("<none>");
    char buffer[4096];
    const ssize_t size = read(fd, buffer, sizeof buffer);
    close(fd);
    // A failed read gives an empty content; one read of 4096 bytes is enough for a file holding
    // its name.
    return QByteArray(buffer, size < 0 ? 0 : size);
}

QList<BatchRow> BatchFolder::rows(const QList<QPair<QString, QString>>& renames) const
{
    QList<BatchRow> rows;
    for (const auto& [original, newName] : renames)
        rows.append({true, original, newName, m_location});
    return rows;
}

MoveOperation directMove()
{
    return moveWithinFolder;
}

QStringList namesWithContents(const BatchFolder& folder)
{
    QStringList state;
    for (const QString& name : folder.names())
        state.append(name + u'=' + fileNameToText(folder.content(name)));
    return state;
}
