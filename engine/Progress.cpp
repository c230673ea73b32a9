// Progress display, the stop flag, table access by column, and the small setters.
#include "engine/VOKApplication.h"
#include "platform/SystemLog.h"

#include <cmath>

// Example: with maximum 300, current 49.7 truncates to 49 and is skipped, while 50 is shown; a
// maximum of 200 or less falls to the every-10th or every-step rule.
bool VOKApplication::progressDisplayed(double current, double maximum)
{
    // Every shown step redraws the whole window, so long runs show only every 10th or 25th.
    const double truncated = std::trunc(current);
    // The range check keeps the qint64 conversion defined; NaN, infinity or huge values count as
    // step 0, which every rule shows.
    const qint64 number = std::isfinite(truncated) && std::abs(truncated) < 1e18 ? qint64(truncated) : 0;
    if (maximum > 200.0)
        return number % 25 == 0;
    if (maximum > 50.0)
        return number % 10 == 0;
    return true;
}

void VOKApplication::stop_indeterminate_progress(double maximum)
{
    if (!theIndicator)
        return;
    theIndicator->stopAnimation();
    theIndicator->setIndeterminate(false);
    theIndicator->setMaxValue(maximum);
}

void VOKApplication::update_progress(double current, double maxCount, const QString& superMessage,
                                     const QString& message)
{
    // A skipped step leaves the labels and the indicator as they were.
    if (!progressDisplayed(current, maxCount))
        return;
    if (progress_label_super)
        progress_label_super->setStringValue(superMessage);
    if (progress_label)
        progress_label->setStringValue(message);
    if (theIndicator) {
        theIndicator->setDoubleValue(current);
        theIndicator->displayWindow();
    }
}

void VOKApplication::stopProgressAction(Control*)
{
    // Every control wired to this clears the same flag; the sender is not read.
    stopProgressBool = false;
}

Value VOKApplication::getValueForColumn(const QString& columnIdentifier, qsizetype row) const
{
    // Without a data source, reads give an empty Value and writes are dropped.
    return fileTableDataSource ? fileTableDataSource->objectValue(columnIdentifier, row) : Value();
}

void VOKApplication::setValue(const Value& value, const QString& columnIdentifier, qsizetype row)
{
    if (fileTableDataSource)
        fileTableDataSource->setObjectValue(value, columnIdentifier, row);
}

void VOKApplication::updateStatus(const QString& text)
{
    systemLog(text);
}

void VOKApplication::addSeparator(Menu* menu)
{
    if (menu)
        menu->addItem(MenuItem::separatorItem());
}
