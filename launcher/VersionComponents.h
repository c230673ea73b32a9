// Version texts such as "10.4.11" as three signed numbers, and their order.
#pragma once

#include <QString>

#include <compare>
#include <cstdint>

/// Major, minor and patch of a version; ordered as signed numbers, major first.
struct VersionTriple {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t patch = 0;
    friend auto operator<=>(const VersionTriple&, const VersionTriple&) = default;
};

/// Splits `version` at every "." and fills each place given (a null place is skipped) with the
/// integer reading of pieces 0, 1 and 2: leading white space skipped, an optional sign and the
/// digits after it, 0 for a missing piece or one without a number, saturated to 32 bits.
/// Pieces after the third are ignored.
void GetVersionComponentsFromString(std::int32_t* major, std::int32_t* minor, std::int32_t* patch,
                                    const QString& version);

/// The triple of `version`, read as GetVersionComponentsFromString reads it.
VersionTriple versionTriple(const QString& version);
