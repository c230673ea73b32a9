/*
 * Shows byte counts as text and reads such text back into a number of bytes. stringForObjectValue
 * picks the largest unit whose threshold the float value reaches and prints it with two or one
 * decimals, or prints the exact 64-bit integer below 1 KB. getObjectValue goes the other way: it
 * finds a unit designation in the text from the table below, reads the decimal number in front of
 * it with leadingFloat, and multiplies by the unit's factor. The factor 0 marks plain bytes, whose
 * number is kept as read.
 */
#include "items/KLOByteFormatter.h"

#include "platform/Bundle.h"

#include <array>

namespace {

// One unit designation with the number of bytes it stands for.
struct Unit {
    const char16_t* designation;
    float factor; // 0: plain bytes
};

// Searched in this order, so "1.5 GB and 3 B" reads as gigabytes.
constexpr std::array<Unit, 4> units = {{
    {u" GB", KLOByteFormatter::BytesPerGB},
    {u" MB", KLOByteFormatter::BytesPerMB},
    {u" KB", KLOByteFormatter::BytesPerKB},
    {u" B", 0.0f},
}};

// The leading decimal number of a text as a float, 0 when there is none.
float leadingFloat(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    bool digits = false;
    // Advances `end` past the run of characters that `predicate` accepts.
    const auto accept = [&](auto predicate) {
        while (end < trimmed.size() && predicate(trimmed[end]))
            ++end;
    };
    if (end < trimmed.size() && (trimmed[end] == u'+' || trimmed[end] == u'-'))
        ++end;
    const qsizetype integerStart = end;
    accept([](QChar c) { return c.isDigit(); });
    // At least one digit on either side of the dot is needed, so ".5" reads as 0.5 but "-." reads
    // as 0; the text after the number, and any exponent, is ignored.
    digits = end > integerStart;
    if (end < trimmed.size() && trimmed[end] == u'.') {
        const qsizetype fractionStart = ++end;
        accept([](QChar c) { return c.isDigit(); });
        digits = digits || end > fractionStart;
    }
    return digits ? trimmed.left(end).toFloat() : 0.0f;
}

} // namespace

QString KLOByteFormatter::stringForObjectValue(const Value& value) const
{
    const auto number = value.number();
    if (!number)
        return QStringLiteral("-");
    const float v = number->floatValue();
    // Example: 1536 reaches BytesPerKB but not BytesPerMB and shows as "1.5 KB"; 1023 falls
    // through to the integer branch and shows as "1023 B".
    if (v >= BytesPerGB)
        return QString::asprintf("%.2f GB", double(v / BytesPerGB));
    if (v >= BytesPerMB)
        return QString::asprintf("%.2f MB", double(v / BytesPerMB));
    if (v >= BytesPerKB)
        return QString::asprintf("%.1f KB", double(v / BytesPerKB));
    return QString::asprintf("%lld B", static_cast<long long>(number->longLongValue()));
}

AttributedText KLOByteFormatter::attributedStringForObjectValue(const Value& value, const ValueMap& attributes) const
{
    return {stringForObjectValue(value), attributes};
}

bool KLOByteFormatter::getObjectValue(Value* result, const QString& string, QString* error) const
{
    // The first unit in the table's order whose designation occurs anywhere in the text wins.
    const auto unit = std::find_if(units.begin(), units.end(),
                                   [&](const Unit& u) { return string.contains(QStringView(u.designation)); });
    if (unit == units.end()) {
        if (error)
            *error = Bundle::main().localizedString(QStringLiteral("Couldn't find unit designation"), QString());
        return false;
    }
    qsizetype start = 0;
    while (start < string.size() && string[start].isSpace())
        ++start;
    const qsizetype end = string.indexOf(QStringView(unit->designation), start);
    // Example: "  2.5 MB" skips the two spaces and scans "2.5", which gives 2.5 × 1048576 =
    // 2621440 bytes.
    const QString scanned = string.mid(start, end < 0 ? -1 : end - start);
    if (scanned.isEmpty() || !result)
        return false;
    // Text before the unit that starts with no number, such as "abc MB", reads as 0 and still
    // succeeds.
    const float amount = leadingFloat(scanned);
    *result = Number::fromFloat(unit->factor == 0.0f ? amount : amount * unit->factor);
    return true;
}
