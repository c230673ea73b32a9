// Running a tool, and the image capture date read by the bundle's exiftime tool.
#include "engine/VOKApplication.h"

#include "platform/CalendarFormat.h"
#include "platform/Process.h"
#include "support/VOK_NSStringAdditions.h"

namespace text = VOK_NSStringAdditions;

QString VOKApplication::runCommand(const QString& program, const QStringList& arguments)
{
    // The tools write ASCII; anything beyond it is taken as UTF-8, as Linux tools write it.
    return QString::fromUtf8(runProcess(program, arguments));
}

std::optional<Date> VOKApplication::getEXIFDate(const QString& path) const
{
    const QString output = runCommand(exiftime.value_or(QString()), {QStringLiteral("-tc"), path});
    const auto stamp = text::desuffix_string(text::deprefix_string(output, QStringLiteral("Image Created: ")),
                                             QStringLiteral("\n"));
    return dateWithString(stamp.value_or(QString()) + u' ' + localTimeZone);
}

// The date reading gives a date or nothing, so the final check that getEXIFDate makes of the
// reading's kind has nothing left to refuse: both answers are the same.
std::optional<Date> VOKApplication::test(const QString& path) const
{
    return getEXIFDate(path);
}
