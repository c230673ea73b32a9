/*
 * Reads a dotted version text into up to three integers through Value::intValue, so "10.4" gives
 * 10, 4 and 0; versionTriple packs them into a VersionTriple that can be compared.
 */
#include "launcher/VersionComponents.h"

#include "platform/Value.h"

#include <QStringList>

#include <array>

void GetVersionComponentsFromString(std::int32_t* major, std::int32_t* minor, std::int32_t* patch,
                                    const QString& version)
{
    const QStringList pieces = version.split(u'.');
    const std::array<std::int32_t*, 3> places{major, minor, patch};
    for (qsizetype i = 0; i < qsizetype(places.size()); ++i) {
        if (places[i])
            *places[i] = i < pieces.size() ? Value(pieces[i]).intValue() : 0;
    }
}

VersionTriple versionTriple(const QString& version)
{
    VersionTriple triple;
    GetVersionComponentsFromString(&triple.major, &triple.minor, &triple.patch, version);
    return triple;
}
