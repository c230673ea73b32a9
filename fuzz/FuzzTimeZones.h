// FuzzTimeZones: the local time zone a date harness works in, chosen by the input.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ctime>

/// Zones at both ends of the offsets and on either side of UTC, with and without summer time:
/// dates near the ends of the range turn invalid only east or west of UTC.
inline constexpr std::array<const char*, 6> fuzzTimeZones = {
    "UTC", "Asia/Tokyo", "America/New_York", "Europe/Stockholm", "Pacific/Kiritimati", "Pacific/Pago_Pago"};

/// Makes the zone `choice` picks (modulo the table's size) the process's local time zone.
inline void useFuzzTimeZone(std::uint8_t choice)
{
    setenv("TZ", fuzzTimeZones[choice % fuzzTimeZones.size()], 1);
    tzset();
}
