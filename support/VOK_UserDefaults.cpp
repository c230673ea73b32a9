/*
 * Keeps preferences in a per-user INI QSettings store, which store() opens afresh for each call,
 * and keeps fallbacks in a static map that lasts only for this run. writeDefault turns a value
 * into its stored form with storedForm. readDefault turns it back with valueOfStoredForm, or falls
 * back to the registered map. defaultExists and getUserCountryCode are built on readDefault, while
 * touchBundleDate and getPlistValue stand apart, using the bundle path and the property-list
 * reader.
 */
#include "support/VOK_UserDefaults.h"

#include "platform/Bundle.h"
#include "platform/FileNames.h"
#include "platform/PropertyList.h"
#include "platform/SystemLog.h"

#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QTimeZone>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Where the system's time-zone preference keeps the city last chosen; entry 4 is its country.
const QString lastSelectedCityKey = u"com.apple.TimeZonePref.Last_Selected_City"_s;
// Index 4 of the stored array, so the array needs at least five entries to have it.
constexpr qsizetype countryCodeEntry = 4;
const QString fallbackCountryCode = u"US"_s;

QSettings store()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, u"Nominex"_s, u"Nominex"_s);
}

ValueMap& registeredFallbacks()
{
    static ValueMap fallbacks;
    return fallbacks;
}

// Texts are stored as they are, so the file stays readable; every other value as a binary
// property list, which the store keeps as bytes and which brings back its kind and width.
QVariant storedForm(const Value& value)
{
    if (const auto text = value.text())
        return *text;
    const auto data = binaryPropertyList(value);
    return data ? QVariant(*data) : QVariant();
}

Value valueOfStoredForm(const QVariant& stored)
{
    // Bytes that do not parse as a property list come back as the bytes themselves, a string list
    // comes back as an array of texts, and anything else as text.
    if (stored.typeId() == QMetaType::QByteArray) {
        const ParsedPropertyList parsed = parsePropertyList(stored.toByteArray());
        return parsed.errorDescription.isEmpty() ? parsed.value : Value(stored.toByteArray());
    }
    if (stored.typeId() == QMetaType::QStringList) {
        ValueList texts;
        for (const QString& text : stored.toStringList())
            texts.append(text);
        return texts;
    }
    return stored.toString();
}

std::optional<QString> systemTimeZoneCountry()
{
    const QLocale::Territory territory = QTimeZone::systemTimeZone().territory();
    if (territory == QLocale::AnyTerritory)
        return std::nullopt;
    return QLocale::territoryToCode(territory);
}

} // namespace

void VOK_UserDefaults::registerDefault(const Value& value, const QString& key)
{
    registeredFallbacks().insert(key, value);
}

void VOK_UserDefaults::writeDefault(const Value& value, const QString& key)
{
    QSettings settings = store();
    // The absent value removes the key. A value that storedForm cannot encode gives an invalid
    // variant, which leaves any stored value untouched.
    if (value.isAbsent()) {
        settings.remove(key);
        return;
    }
    const QVariant stored = storedForm(value);
    if (stored.isValid())
        settings.setValue(key, stored);
}

Value VOK_UserDefaults::readDefault(const QString& key)
{
    const QSettings settings = store();
    // A stored value wins over a registered fallback. With neither, the map's default-constructed
    // Value is returned.
    if (settings.contains(key))
        return valueOfStoredForm(settings.value(key));
    return registeredFallbacks().value(key);
}

Value VOK_UserDefaults::defaultExists(const QString& key)
{
    return Value::fromBool(!readDefault(key).isAbsent());
}

void VOK_UserDefaults::synchronizeDefaults()
{
    store().sync();
}

Value VOK_UserDefaults::getUserCountryCode()
{
    const Value city = readDefault(lastSelectedCityKey);
    if (city.isAbsent())
        return systemTimeZoneCountry().value_or(fallbackCountryCode);
    // Entry 4 is returned as stored, whatever its kind. A city that is not an array, or has fewer
    // than five entries, gives "US".
    const bool listed = city.kind() == Value::Kind::Array && city.array().size() > countryCodeEntry;
    return listed ? city.array()[countryCodeEntry] : Value(fallbackCountryCode);
}

void VOK_UserDefaults::touchBundleDate()
{
    const QString bundle = Bundle::main().bundlePath();
    if (bundle.isEmpty())
        return;
    // Only the modification date changes; the access date is left as it is.
    const timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    // The result of utimensat is ignored, so a missing or unwritable folder goes unreported.
    utimensat(AT_FDCWD, textToFileName(bundle).constData(), times, 0);
}

Value VOK_UserDefaults::getPlistValue(const QString& path, const QString& key)
{
    const ParsedPropertyList parsed = readPropertyListFile(path);
    if (!parsed.errorDescription.isEmpty()) {
        systemLog(u"getPlistValue error: "_s + parsed.errorDescription);
        return {};
    }
    return parsed.value[key];
}
