// VOK_UserDefaults: the application's preferences, and three small chores beside them.
#pragma once

#include "platform/Value.h"

#include <QString>

/// Class operations over the user's preferences and their neighbours. A lookup searches the
/// user's stored values, then the system-wide ones (QSettings, user scope falling back to
/// system scope), then the fallbacks registered in this run. Values keep their kinds across runs.
/// No instances; main thread only.
class VOK_UserDefaults {
public:
    VOK_UserDefaults() = delete;

    /// Registers `value` as the fallback for `key` for the rest of this run; the fallbacks of
    /// other keys stay. Fallbacks are never stored.
    static void registerDefault(const Value& value, const QString& key);
    /// Stores `value` under `key` in the user's preferences. The absent value removes the key;
    /// a value a property list cannot hold (null, URL, boxed structure ...) is not stored.
    static void writeDefault(const Value& value, const QString& key);
    /// The value of `key`, or the absent value when neither the stores nor the fallbacks have one.
    static Value readDefault(const QString& key);
    /// A boolean number: true when readDefault would give a value (a fallback counts).
    static Value defaultExists(const QString& key);
    /// Writes pending changes to disk and takes in changes made by others; never reports.
    static void synchronizeDefaults();

    /// Entry 4 of the stored last-selected city of the time-zone preference when that value
    /// exists ("US" when it is not a list of at least five entries). Where no such preference
    /// exists, the two-letter country of the system's time zone, or "US" when it has none.
    static Value getUserCountryCode();
    /// Sets the modification date of the running program's bundle folder to now; never reports.
    static void touchBundleDate();
    /// The value of `key` in the top-level dictionary of the property list file at `path`
    /// (XML or binary). Absent when the key is missing or the top level is no dictionary; when
    /// the file cannot be read or parsed, also writes "getPlistValue error: <why>" to the system log.
    static Value getPlistValue(const QString& path, const QString& key);
};
