// VOK_NSStringAdditions: the text operations the engine and the script layer work with.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// Operations on a subject text. None changes its subject. Applied to an absent subject an
/// operation does not run and answers absent (false for the containment test).
namespace VOK_NSStringAdditions {

/// Every occurrence of `search` replaced by `replacement`, literally, left to right, without
/// overlaps and without searching inserted text again. An empty search replaces nothing.
std::optional<QString> snr(const std::optional<QString>& subject, const QString& search, const QString& replacement);

/// The pairs (search[i], replacement[i]) applied in turn to one copy of the subject.
/// Throws std::out_of_range when `replacements` is shorter than `searches`.
std::optional<QString> snr_batch(const std::optional<QString>& subject, const QStringList& searches,
                                 const QStringList& replacements);

/// Whether `text` occurs in the subject, compared canonically; both sides are lower-cased
/// first unless `consderingCase`. An empty text is never contained.
bool containsString(const std::optional<QString>& subject, const QString& text, bool consderingCase);

/// The text between the first `open` and the first `close` after it (both found canonically);
/// the subject itself without `open`; up to the last code unit without `close`; the empty
/// text when that end would lie before the start.
std::optional<QString> substringFromDelim(const std::optional<QString>& subject, const QString& open,
                                          const QString& close);

/// The subject without a leading `prefix` followed by a space, by a hyphen, or alone (the
/// first that matches), once; the subject itself otherwise.
std::optional<QString> deprefix_string(const std::optional<QString>& subject, const QString& prefix);

/// The subject without a trailing `suffix`, once; the subject itself otherwise.
std::optional<QString> desuffix_string(const std::optional<QString>& subject, const QString& suffix);

/// The first code unit as a text; the subject itself when it is at most one code unit long.
std::optional<QString> first_letter(const std::optional<QString>& subject);

/// Only the code units named by one-character entries of `characters`.
std::optional<QString> clean_string(const std::optional<QString>& subject, const QStringList& characters);

/// The subject without the code units named by one-character entries of `characters`.
std::optional<QString> clean_string_alt(const std::optional<QString>& subject, const QStringList& characters);

/// Each code unit named by `characters` replaced by `replacement` (any length).
std::optional<QString> clean_string_replace(const std::optional<QString>& subject, const QStringList& characters,
                                            const QString& replacement);

/// The plain characters of the subject read as HTML (tags dropped, entities decoded); the
/// subject itself when it is empty or too short and outside Mac OS Roman; absent when the
/// markup cannot be read. Needs no display.
std::optional<QString> flatten_HTML(const std::optional<QString>& subject);

/// Every "%XX" escape decoded, runs of escapes read as UTF-8; absent for a malformed escape
/// or bytes that are not UTF-8. A "+" stays a "+".
std::optional<QString> remove_percent_ecapes(const std::optional<QString>& subject);

/// Form decoding: "+" becomes a space and each "%XX" one Latin-1 character of its own.
std::optional<QString> decode_URL_string(const std::optional<QString>& subject);

/// The canonical decomposition of the subject without its combining marks (Mn, Mc, Me).
std::optional<QString> strip_diacritical(const std::optional<QString>& subject);

} // namespace VOK_NSStringAdditions
