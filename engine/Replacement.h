// Replacement: the replacement text of a pattern search, read into typed pieces.
#pragma once

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

// A replacement is never run as code: it is read here into literal text, references to the
// match's groups, numbers made of them and changes of case, and the confined compartment puts
// those pieces together for each match. Its syntax:
//   $1 ${1} \1      group 1 ($0, $& and \0: the whole match); $+{name}: the named group
//   {1}             the same; {1:03} group 1 padded with zeros to 3 digits; {1+10} and {1-1}
//                   group 1 plus or minus a whole number (both: {1+10:03}); {name:03} and so on
//                   for a named group; a group that holds no whole number there stops the
//                   batch before anything is renamed
//   \U \L \E        upper or lower case up to \E; \u \l: the next character
//   \x{E9} \xE9    the character of that code
//   \{ \$ \\ ...    a backslash before any other sign keeps that sign as it is
// Everything else is literal text: @, a $ not followed by a group, a { that starts no group.

/// A group of the match: by number (0 the whole match) or by name.
struct GroupRef {
    qint32 number = 0;
    QString name; ///< a named group where not empty
    friend bool operator==(const GroupRef&, const GroupRef&) = default;
};

struct LiteralPiece {
    QString text;
    friend bool operator==(const LiteralPiece&, const LiteralPiece&) = default;
};

struct GroupPiece {
    GroupRef group;
    friend bool operator==(const GroupPiece&, const GroupPiece&) = default;
};

/// A group read as a whole number, `add` added, written with at least `width` digits.
struct NumberPiece {
    GroupRef group;
    qint64 add = 0;
    qint32 width = 0;
    friend bool operator==(const NumberPiece&, const NumberPiece&) = default;
};

/// \U, \L, \E, \u, \l; the value is the letter.
enum class CaseMarker : char16_t { Upper = u'U', Lower = u'L', End = u'E', UpperNext = u'u', LowerNext = u'l' };

using ReplacementPiece = std::variant<LiteralPiece, GroupPiece, NumberPiece, CaseMarker>;

/// A replacement read into its pieces, in order.
struct Replacement {
    std::vector<ReplacementPiece> pieces;
    friend bool operator==(const Replacement&, const Replacement&) = default;

    /// Whether a piece reads a group as a number, which may fail on a name.
    bool hasNumbers() const;
    /// The groups the pieces refer to, in order.
    std::vector<GroupRef> groups() const;
    /// The pieces as the compartment reads them, one text each: "T" literal text, "C" a group
    /// number, "c" a group name, "N<add>:<width>:" and then "C<number>" or "c<name>", "M" a
    /// case marker's letter.
    QStringList code() const;
};

/// The group as the compartment reads it: "C<number>" or "c<name>".
QString groupCode(const GroupRef& group);

/// `text` read as a replacement, or the one line that says why it does not read.
std::variant<Replacement, QString> readReplacement(const QString& text);
