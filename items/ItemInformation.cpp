// The per-item questions of the listing: folder test, name and container, file and folder information.
#include "engine/VOKApplication.h"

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
        {QStringLiteral("file_size"), Number::fromInt(file_size)},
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
    if (!date || *date < date1904)
        return date1904;
    if (*date == date1970GMT)
        return date1970;
    return *date > date2040 ? date2040 : *date;
}

std::optional<Date> VOKApplication::exifScriptDate(const QString& path) const
{
    if (!use_exif_date || !exif_info)
        return std::nullopt;
    // An error pair, a text or no result all mean that the image gives no date.
    return VOK_ScriptSubroutines::VOK_runScriptSubroutine(*exif_info, QStringLiteral("get_exif_image_created_date"),
                                                          Value(path))
        .date();
}

FileInformation VOKApplication::getFileInfo(const QString& path) const
{
    // Every listed file comes here: the typed status spares building an attributes dictionary.
    // A path where nothing exists reads as no type code, no dates and size 0.
    return fileInformation(path, fileStatusAtPath(path, false));
}

FileInformation VOKApplication::fileInformation(const QString& path, const std::optional<FileStatus>& status) const
{
    const std::optional<Date> exifDate = exifScriptDate(path);
    return {
        pathExtension(path),
        qint32(status ? status->typeCode : 0),
        clampedDate(exifDate ? exifDate : status ? status->creation : std::nullopt),
        clampedDate(status ? std::optional<Date>(status->modification) : std::nullopt),
        qint32(quint32(status ? status->size : 0)),
    };
}

FolderInformation VOKApplication::getFolderInfo(const QString& path) const
{
    const auto status = fileStatusAtPath(path, false);
    if (!status)
        return {date1904, date1904};
    return {status->creation.value_or(date1904), status->modification};
}
