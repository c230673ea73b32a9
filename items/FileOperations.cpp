// File operations: renames that never replace, Finder codes, modification dates, opening URLs.
#include "engine/VOKApplication.h"

#include "platform/CalendarFormat.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/FinderInfo.h"
#include "platform/Workspace.h"

#include <cmath>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A date argument: a date as it is, a text in the one readable form, nothing for anything else.
std::optional<Date> dateArgument(const Value& date)
{
    if (date.isDate())
        return date.date();
    return date.isText() ? dateWithString(date.toString()) : std::nullopt;
}

// The file system's form of a date; nothing for a date it cannot count (NaN, infinite, or
// beyond 64-bit seconds).
std::optional<struct timespec> timespecOf(Date date)
{
    const double seconds = date.unixSeconds();
    auto whole = flooredInteger<time_t>(seconds);
    if (!whole)
        return std::nullopt;
    long nanoseconds = std::lround((seconds - std::floor(seconds)) * 1e9);
    if (nanoseconds >= 1'000'000'000) {
        if (*whole == std::numeric_limits<time_t>::max())
            return std::nullopt;
        ++*whole;
        nanoseconds -= 1'000'000'000;
    }
    return timespec{*whole, nanoseconds};
}

} // namespace

bool VOKApplication::renameFile(const QString& from, const QString& to) const
{
    return moveWithoutReplacing(from, to).moved;
}

// Writing the extended attribute changes only the item's status-change time: owner,
// permissions and the modification date stay as they were.
bool VOKApplication::setFinderCode(const QString& path, const QString& code, quint32 FinderInfo::*field)
{
    // An empty text clears the code; any other text that is not a code leaves the item alone
    // rather than clearing a code the user meant to replace.
    const std::optional<quint32> value = code.isEmpty() ? std::optional<quint32>(0) : typeCodeOfText(code);
    auto info = FinderInfo::read(path, true);
    if (!value || !info)
        return false;
    info.value().*field = *value;
    return info->write(path);
}

bool VOKApplication::setFileType(const QString& path, const QString& code) const
{
    return setFinderCode(path, code, &FinderInfo::type);
}

bool VOKApplication::setCreatorCode(const QString& path, const QString& code) const
{
    return setFinderCode(path, code, &FinderInfo::creator);
}

bool VOKApplication::setCreationDate(const QString&, const Value&) const
{
    // No Linux file system call sets a birth time: it is the moment the inode was made.
    return false;
}

bool VOKApplication::setModificationDate(const QString& path, const Value& date) const
{
    const std::optional<Date> when = dateArgument(date);
    const auto modification = when ? timespecOf(*when) : std::nullopt;
    if (!modification)
        return false;
    const struct timespec times[2] = {{0, UTIME_OMIT}, *modification};
    return utimensat(AT_FDCWD, textToFileName(path).constData(), times, 0) == 0;
}

void VOKApplication::openURL(const QString& url)
{
    Workspace::sharedWorkspace().openURL(QUrl(url, QUrl::StrictMode));
}
