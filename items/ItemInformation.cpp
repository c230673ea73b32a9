// The per-item questions of the listing: folder test, name and container, file and folder information.
#include "engine/VOKApplication.h"

#include "items/ImageContent.h"
#include "platform/CompiledScript.h"
#include "platform/FileAttributes.h"
#include "platform/FileNames.h"
#include "platform/Packages.h"
#include "platform/PathNames.h"
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include <sys/stat.h>

namespace {

// The part of the last component after its last dot; "" when the component has no dot.
QString pathExtension(const QString& path)
{
    const QString name = lastPathComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.sliced(dot + 1);
}

} // namespace

ValueMap FileInformation::toDictionary() const
{
    return {
        {QStringLiteral("the_extension"), the_extension},
        {QStringLiteral("type_code"), Number::fromInt(type_code)},
        {QStringLiteral("creation"), creation},
        {QStringLiteral("modification"), modification},
        {QStringLiteral("file_size"), Number::fromLongLong(file_size)},
    };
}

ValueMap FolderInformation::toDictionary() const
{
    return {{QStringLiteral("creation"), creation}, {QStringLiteral("modification"), modification}};
}

bool VOKApplication::isFolder(const QString& path) const
{
    // The listing asks this of every entry, so it reads only the item's kind, and only a
    // folder can be a package.
    struct stat status {};
    return lstat(textToFileName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && !isFilePackageAtPath(path);
}

ItemNameAndContainer VOKApplication::containerAndItemName(const QString& path)
{
    const QString name = lastPathComponent(path);
    return {name, desuffix_string(path, name)};
}

QString VOKApplication::itemName(const QString& path)
{
    return lastPathComponent(path);
}

Date VOKApplication::clampedDate(std::optional<Date> date) const
{
    // Written so that a date that is not a number (no ordering holds) is the earliest too.
    if (!date || !(*date >= date1904))
        return date1904;
    if (*date == date1970GMT)
        return date1970;
    return *date > date2040 ? date2040 : *date;
}

QList<std::optional<Date>> VOKApplication::exifScriptDates(const QStringList& paths) const
{
    QList<std::optional<Date>> dates(paths.size());
    const CompiledScript* script = paths.isEmpty() ? nullptr : exifInfoScript();
    if (!script)
        return dates;
    ScriptErrorInfo error;
    const Value answer = VOK_ScriptSubroutines::VOK_runScriptSubroutine(
        *script, QStringLiteral("get_exif_image_created_dates"), ValueList(paths.begin(), paths.end()), &error);
    // A failing handler gives no date at all; within its answer, anything but a date (the
    // script says "" for an image without one) is no date either.
    const ValueList answers = error ? ValueList() : answer.array();
    for (qsizetype i = 0; i < dates.size() && i < answers.size(); ++i)
        dates[i] = answers[i].date();
    return dates;
}

FileInformation VOKApplication::getFileInfo(const QString& path) const
{
    // A path where nothing exists reads as no type code, no dates and size 0.
    FileInformation info = fileInformation(path, fileStatusAtPath(path, false));
    if (use_exif_date && fileMayHoldCaptureDate(path))
        if (const auto exifDate = exifScriptDates({path}).front())
            info.creation = clampedDate(exifDate);
    return info;
}

FileInformation VOKApplication::fileInformation(const QString& path, const std::optional<FileStatus>& status) const
{
    // Every listed file comes here: the typed status spares building an attributes dictionary.
    // EXIF dates are taken afterwards, for many files at once (takeExifDates).
    return {
        pathExtension(path),
        qint32(status ? status->typeCode : 0),
        clampedDate(status ? status->creation : std::nullopt),
        clampedDate(status ? std::optional<Date>(status->modification) : std::nullopt),
        qint64(status ? status->size : 0),
    };
}

FolderInformation VOKApplication::getFolderInfo(const QString& path) const
{
    // Clamped as a file's are: a folder's time can lie where no local time exists (tmpfs and tar
    // keep times up to the end of 64-bit nanoseconds), and every date placeholder needs one.
    const auto status = fileStatusAtPath(path, false);
    if (!status)
        return {date1904, date1904};
    return {clampedDate(status->creation), clampedDate(status->modification)};
}
