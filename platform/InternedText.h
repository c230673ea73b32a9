// InternedText: an optional text of a few distinct values, kept once and named by a number.
#pragma once

#include <QString>

#include <optional>

/// An optional text that many rows may carry but that takes few distinct values (the name of a
/// metadata tag a file lacks). Each distinct text is kept once for the life of the process and a
/// row holds only its number: four bytes instead of a string's twenty-four, which a table of a
/// million rows feels. It reads and compares as a std::optional<QString>; any thread may make
/// and read one.
class OptionalInternedText {
public:
    OptionalInternedText() = default;
    OptionalInternedText(std::nullopt_t) {}
    OptionalInternedText(const std::optional<QString>& text);
    OptionalInternedText(const QString& text) : OptionalInternedText(std::optional<QString>(text)) {}

    bool has_value() const { return m_number != 0; }
    explicit operator bool() const { return has_value(); }
    /// The text; only where there is one.
    QString operator*() const;
    operator std::optional<QString>() const;

    // Equal texts have equal numbers, so numbers compare as the texts do.
    friend bool operator==(const OptionalInternedText&, const OptionalInternedText&) = default;
    friend bool operator==(const OptionalInternedText& a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const OptionalInternedText& a, const QString& b) { return a.has_value() && *a == b; }

private:
    quint32 m_number = 0; // 0 is no text; n is the (n-1)th text kept
};
