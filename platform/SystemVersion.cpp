#include "platform/SystemVersion.h"

#include "platform/PropertyList.h"

#include <QFileInfo>

#include <sys/utsname.h>

namespace {

std::optional<QString> kernelRelease()
{
    utsname names{};
    if (uname(&names) != 0)
        return std::nullopt;
    return QString::fromUtf8(names.release);
}

} // namespace

std::optional<QString> productVersion(const QString& versionFile)
{
    // Linux keeps no version file; the kernel release stands in for the system's version,
    // since the kernel is what provides the calls the program depends on.
    if (!QFileInfo::exists(versionFile))
        return kernelRelease();
    return dictionaryWithContentsOfFile(versionFile)[QStringLiteral("ProductVersion")].text();
}
