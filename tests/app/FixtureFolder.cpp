/*
 * Makes and removes fixture trees through POSIX calls, so names stay raw bytes and are never
 * decoded. The constructor makes a unique folder with mkdtemp, under /dev/shm when that is a
 * writable folder and under Qt's temporary path otherwise. make creates folders and files first
 * and sets times afterwards. contents walks a tree with lstat into sorted lines. The destructor
 * deletes depth-first without following links. When mkdtemp fails, root_ stays empty, make returns
 * false and the destructor does nothing.
 */
#include "tests/app/FixtureFolder.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A moment well in the past, so no fixture time can be mistaken for "now".
constexpr time_t fixedMoment = 1'600'000'000;

QByteArray temporaryTemplate()
{
    struct stat shm {};
    const bool tmpfs = ::stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) && ::access("/dev/shm", W_OK) == 0;
    return QFile::encodeName(tmpfs ? QStringLiteral("/dev/shm") : QDir::tempPath()) + "/nominex-fixture-XXXXXX";
}

bool makeFolders(const QByteArray& path)
{
    // The search starts at index 1 so a leading "/" is skipped; EEXIST is accepted so shared
    // parents can repeat. "/r/t/sub/inner.txt" makes /r, /r/t and /r/t/sub but not the file.
    for (qsizetype slash = path.indexOf('/', 1); slash >= 0; slash = path.indexOf('/', slash + 1))
        if (::mkdir(path.left(slash).constData(), 0755) != 0 && errno != EEXIST)
            return false;
    return true;
}

bool writeFile(const QByteArray& path, const QByteArray& content)
{
    // O_EXCL fails on an existing path, so an item listed twice in a tree makes make return false.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    // One write call; a short write counts as failure, and the descriptor is still closed.
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written;
}

bool setModified(const QByteArray& path, int minute)
{
    // Minute 2 gives 1'600'000'120 seconds; AT_SYMLINK_NOFOLLOW sets a link's own times.
    const timespec when{fixedMoment + time_t(minute) * 60, 0};
    const timespec times[2] = {when, when};
    return ::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

QByteArray fileContent(const QByteArray& path)
{
    QByteArray content;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return "(unreadable)";
    char buffer[512];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        content.append(buffer, n);
    ::close(fd);
    return content;
}

// Appends every item under `folder` to `items`, its path taken from `relative`.
void collect(const QByteArray& folder, const QByteArray& relative, QStringList& items)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir) {
        items.append(fileNameToText(relative) + QStringLiteral(" (unreadable)"));
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat status {};
        ::lstat(path.constData(), &status);
        // With lstat, a link to a folder is listed as a file and not entered.
        if (S_ISDIR(status.st_mode)) {
            items.append(fileNameToText(relative + name + '/'));
            collect(path, relative + name + '/', items);
        } else {
            items.append(fileNameToText(relative + name) + QStringLiteral(": ") + fileNameToText(fileContent(path)));
        }
    }
    ::closedir(dir);
}

int removeItem(const char* path, const struct stat*, int, FTW*)
{
    // FTW_DEPTH visits children before their folder, so remove finds each folder already empty.
    return ::remove(path);
}

} // namespace

FixtureFolder::FixtureFolder()
{
    QByteArray name = temporaryTemplate();
    if (::mkdtemp(name.data()))
        root_ = name;
}

FixtureFolder::~FixtureFolder()
{
    if (!root_.isEmpty())
        ::nftw(root_.constData(), removeItem, 16, FTW_DEPTH | FTW_PHYS);
}

QString FixtureFolder::path(const QString& name) const
{
    return fileNameToText(root_) + u'/' + name;
}

bool FixtureFolder::make(const QString& name, const FixtureTree& tree) const
{
    // The trailing "/" makes makeFolders create the tree's own folder.
    const QByteArray top = root_ + '/' + textToFileName(name) + '/';
    if (root_.isEmpty() || !makeFolders(top))
        return false;
    for (const FixtureItem& item : tree) {
        const QByteArray path = top + item.path;
        if (!makeFolders(path) || (!item.path.endsWith('/') && !writeFile(path, item.content.isEmpty() ? item.path : item.content)))
            return false;
    }
    // A separate pass, because creating an entry changes its folder's modification time.
    for (const FixtureItem& item : tree)
        if (!setModified(top + item.path, item.minute))
            return false;
    return true;
}

QStringList FixtureFolder::contents(const QString& name) const
{
    QStringList items;
    // Paths start empty, so they come out relative to the tree; sorting removes readdir's order.
    collect(root_ + '/' + textToFileName(name), QByteArray(), items);
    items.sort();
    return items;
}
