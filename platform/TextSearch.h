// Searching UTF-16 text literally or under canonical equivalence.
#pragma once

#include <QString>

#include <optional>

/// How two texts are compared: code unit by code unit, or with canonically equivalent
/// sequences (a precomposed letter and its decomposed spelling) counting as equal.
enum class Comparison { Literal, Canonical };

/// A range of code units in a text.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

/// The first occurrence of `needle` in `subject` that starts at or after `from`, as a range
/// of the subject's code units; nothing when there is none. An empty needle is never found.
/// A canonical match covers whole combining sequences of the subject.
std::optional<TextRange> findText(const QString& subject, const QString& needle, Comparison comparison,
                                  qsizetype from = 0);
