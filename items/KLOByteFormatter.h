// KLOByteFormatter: sizes in bytes shown as B, KB, MB or GB, and such texts read back.
#pragma once

#include "platform/Value.h"

/// A text with the display attributes it is drawn with.
struct AttributedText {
    QString string;
    ValueMap attributes;
};

/// Formats byte counts in multiples of 1024. All arithmetic is done in 32-bit floats, so the
/// figures match what the table has always shown (2^30 - 1 bytes shows as "1.00 GB").
class KLOByteFormatter {
public:
    static constexpr float BytesPerKB = 1024.0f;
    static constexpr float BytesPerMB = 1048576.0f;
    static constexpr float BytesPerGB = 1073741824.0f;

    /// "-" for a value that is not a number; else "%.2f GB", "%.2f MB", "%.1f KB" or "%lld B",
    /// for any 64-bit size (5 GiB shows as "5.00 GB").
    QString stringForObjectValue(const Value& value) const;

    /// The display text carrying `attributes` over its whole length.
    AttributedText attributedStringForObjectValue(const Value& value, const ValueMap& attributes) const;

    /// Reads a display text back into a float number of bytes. False, with the localized
    /// "Couldn't find unit designation" in `error` (when given), for a text without a unit;
    /// false without an error when nothing precedes the unit or `result` is not given.
    bool getObjectValue(Value* result, const QString& string, QString* error) const;
};
