// Creation and destruction of the engine, and the reference values it prepares once.
#include "engine/VOKApplication.h"
#include "platform/Bundle.h"
#include "platform/CalendarFormat.h"
#include "platform/CompiledScript.h"
#include "platform/NotificationCenter.h"

#include <QDateTime>

namespace {

Date localMidnightOfNewYear(int year)
{
    // Midnight in the local zone at creation time, so these dates move with the zone the engine
    // starts in.
    return Date::fromUnixSeconds(double(QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch()));
}

// 1970-01-01 00:00:00 +0000 and 2040-02-06 05:28:15 +0000, the latest date a 32-bit count of
// seconds from 1904 holds: fixed instants, so written as numbers rather than read from text.
constexpr Date unixEpoch = Date::fromUnixSeconds(0);
constexpr Date lastDateOf1904Seconds = Date::fromUnixSeconds(2212118895.0);

} // namespace

VOKApplication::VOKApplication(ScriptLoading loading) : VOKApplication(Bundle::main(), loading) {}

VOKApplication::VOKApplication(const Bundle& bundle, ScriptLoading loading)
{
    // The observer is registered before the scripts load, which is why a failed load must remove
    // it again.
    NotificationCenter::defaultCenter().addObserver(
        this, [this](const Notification& notification) { textDidChange(notification); },
        controlTextDidChangeNotification);
    try {
        // Throws when the perl or exif_info script cannot be loaded at creation; the exception
        // reaches the caller only after the observer is gone.
        loadBundleScripts(bundle, loading);
    } catch (...) {
        // The destructor does not run for an object whose creation failed.
        NotificationCenter::defaultCenter().removeObserver(this);
        throw;
    }
    // Set only once the scripts have loaded, since a throw above ends creation.
    display_realtime_preview = true;
    use_exif_date = false;
    makeReferenceValues(bundle);
}

VOKApplication::~VOKApplication()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void VOKApplication::makeReferenceValues(const Bundle& bundle)
{
    date1904 = localMidnightOfNewYear(1904);
    date1970 = localMidnightOfNewYear(1970);
    date1970GMT = unixEpoch;
    date2040 = lastDateOf1904Seconds;
    exiftime = bundle.pathForResource(QStringLiteral("exiftime"), QString());
    // The offset text of the local zone, read once; a later zone change does not update it.
    localTimeZone = formatCalendarDate(dateNow(), QStringLiteral("%z"));

    const QString table = QStringLiteral("ui");
    const std::pair<QString*, QString> tokens[] = {
        {&YYYY_MM_DD_localized, QStringLiteral("«YYYY-MM-DD»")}, {&YY_MM_DD_localized, QStringLiteral("«YY-MM-DD»")},
        {&MM_DD_YYYY_localized, QStringLiteral("«MM-DD-YYYY»")}, {&MM_DD_YY_localized, QStringLiteral("«MM-DD-YY»")},
        {&MM_DD_localized, QStringLiteral("«MM-DD»")},           {&YYYY_DD_MM_localized, QStringLiteral("«YYYY-DD-MM»")},
        {&YY_DD_MM_localized, QStringLiteral("«YY-DD-MM»")},     {&DD_MM_YYYY_localized, QStringLiteral("«DD-MM-YYYY»")},
        {&DD_MM_YY_localized, QStringLiteral("«DD-MM-YY»")},     {&DD_MM_localized, QStringLiteral("«DD-MM»")},
    };
    // Each token is looked up in the "ui" table with its own text as key and fallback, so a
    // missing translation leaves the plain «…» token.
    for (const auto& [field, token] : tokens)
        *field = bundle.localizedString(token, token, table);

    const QString endings = QStringLiteral("sentenceEndings");
    // Split on single spaces, so two spaces in a row give an empty ending in the list.
    sentenceEndings = bundle.localizedString(endings, endings, table).split(u' ');
    const QString sample = QStringLiteral("sample_original_name");
    sampleOriginalName_ = bundle.localizedString(sample, sample, table);
}
