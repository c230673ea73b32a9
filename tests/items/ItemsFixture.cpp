/*
 * Helpers behind the item tests: an engine built from a throw-away bundle, and a temporary folder
 * whose files, folders and links are made with POSIX calls on the byte names that textToFileName
 * gives. TestEngine writes both scripts into its bundle before it builds the application from that
 * bundle. Every step that can fail goes through check, so a failed setup throws and stops the test
 * instead of letting it run on a partial folder.
 */
#include "tests/items/ItemsFixture.h"

#include "platform/FileNames.h"
#include "platform/FinderInfo.h"



#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <stdexcept>

namespace {

// Turns a failed step into a std::runtime_error whose message is `what`.
void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

} // namespace

TestEngine::TestEngine(const QString& exifHandler)
{
    bundle_.writeScript(u"perl"_qs, u"1;\n"_qs);
    // The batch handler as the bundle's script has it, over the test's handler; it keeps the
    // size of each batch, which "exif_batch_sizes" gives back.
    bundle_.writeScript(u"exif_info"_qs,
                        u"sub init { return 1; }\nsub get_exif_image_created_date { my ($path) = @_; "_qs + exifHandler
                            + u" }\nmy @batches;\nsub exif_batch_sizes { return [@batches]; }\n"
                              u"sub get_exif_image_created_dates { push @batches, scalar @_;"
                              u" return [map { my $p = $_; eval { get_exif_image_created_date($p) } // '' } @_]; }\n1;\n"_qs);
    // Built only after both scripts are written, so the application is made from a bundle that
    // already holds them.
    app_ = std::make_unique<VOKApplication>(bundle_.bundle());
}

TempFolder::TempFolder()
{
    check(dir_.isValid(), "no temporary folder");
}

QString TempFolder::file(const QString& name, const QByteArray& content) const
{
    const QString full = at(name);
    // O_EXCL makes this fail when the name already exists, so a file is never overwritten; the
    // parent folder must already exist.
    const int fd = open(textToFileName(full).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    check(fd >= 0, "cannot make a test file");
    // A short write counts as a failure, and the descriptor is closed before the check so a throw
    // does not leak it.
    const bool written = write(fd, content.constData(), content.size()) == content.size();
    close(fd);
    check(written, "cannot write a test file");
    return full;
}

QString TempFolder::folder(const QString& name) const
{
    const QString full = at(name);
    QByteArray bytes = textToFileName(full);
    // Starting at index 1 skips the leading slash; each parent prefix is made in turn and its
    // result ignored, since most parents, such as the temporary folder itself, already exist. For
    // "…/sub/deeper" it makes "…/sub" before the final call.
    for (qsizetype slash = bytes.indexOf('/', 1); slash >= 0; slash = bytes.indexOf('/', slash + 1))
        mkdir(bytes.left(slash).constData(), 0755);
    // Only the last level must be new.
    check(mkdir(bytes.constData(), 0755) == 0, "cannot make a test folder");
    return full;
}

QString TempFolder::link(const QString& name, const QString& target) const
{
    const QString full = at(name);
    // The target is used as given, so a relative target is resolved from the link's own folder.
    check(symlink(textToFileName(target).constData(), textToFileName(full).constData()) == 0,
          "cannot make a test link");
    return full;
}

bool TempFolder::exists(const QString& name) const
{
    struct stat status {};
    // lstat rather than stat, so a link whose target is gone still counts.
    return lstat(textToFileName(at(name)).constData(), &status) == 0;
}

QByteArray TempFolder::content(const QString& name) const
{
    const int fd = open(textToFileName(at(name)).constData(), O_RDONLY);
    if (fd < 0)
        return "(missing)";
    // One read of at most 4096 bytes, so a longer file comes back cut short; a file that cannot be
    // opened gives the text "(missing)" instead of throwing.
    QByteArray bytes(4096, '\0');
    const ssize_t n = read(fd, bytes.data(), bytes.size());
    close(fd);
    // A failed read gives an empty result instead of a negative length.
    return bytes.left(n < 0 ? 0 : n);
}

void setModificationTime(const QString& path, Date date)
{
    const double seconds = date.unixSeconds();
    // UTIME_OMIT leaves the access time alone; the second entry splits the seconds, so 1.25
    // becomes {1, 250000000}.
    const struct timespec times[2] = {{0, UTIME_OMIT},
                                      {time_t(std::floor(seconds)), long((seconds - std::floor(seconds)) * 1e9)}};
    // AT_SYMLINK_NOFOLLOW sets the time of a final link itself, not of its target.
    check(utimensat(AT_FDCWD, textToFileName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0,
          "cannot set a modification time");
}

void setFinderFlags(const QString& path, quint16 flags)
{
    auto info = FinderInfo::read(path, true);
    check(info.has_value(), "no Finder information to change");
    // The flags are replaced whole, not merged with the ones already set.
    info->flags = flags;
    check(info->write(path), "cannot write Finder information");
}
