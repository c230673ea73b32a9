// RenameRules: everything a batch's new names depend on, as one typed value.
#pragma once

#include "engine/NameSteps.h"
#include "platform/Value.h"

#include <QString>

#include <optional>
#include <variant>

/// A change of case; each has a fixed name the settings list and rule files use.
enum class CaseChange { Upper, Lower, Title, Sentence };

/// How the search text of the old name is read.
enum class SearchKind { Literal, Pattern };

/// Which date the placeholders of a prefix or suffix show; the numbers are the date choices.
enum class DateSource { None = 0, Given = 1, Creation = 2, Modification = 3 };

/// The name of a case change ("UPPERCASE", "lowercase", "Title Case", "Sentence case").
QString caseName(CaseChange change);
/// The case change of a name; nothing for any other text, which changes no case.
std::optional<CaseChange> caseChangeNamed(const QString& name);

/// A prefix or a suffix: text with placeholders, its counter, and the date of its date tokens.
struct AffixRule {
    QString text;
    qint32 start = 1;           ///< the counter's first value
    qint32 step = 1;            ///< what each named row adds to it
    bool leadingZeros = false;  ///< zero-pad the counter to the row count's width ...
    qint32 minimumDigits = 0;   ///< ... and to at least this many digits
    DateSource date = DateSource::Given;
    friend bool operator==(const AffixRule&, const AffixRule&) = default;
};

/// What happens to the old name between the prefix and the suffix.
struct OldNameRule {
    bool include = true;         ///< the old name (without extension) is part of the new one
    QString search;              ///< nothing is searched while empty
    QString replace;
    SearchKind searchKind = SearchKind::Literal;
    bool considerCase = false;   ///< for a pattern search; a literal search always considers case
    qint32 trimStart = 0;        ///< characters cut from the start
    qint32 trimEnd = 0;          ///< cut from the end; negative: keep that many at the end
    std::optional<CaseChange> caseChange;
    bool stripDiacriticals = false;
    NameSteps steps;             ///< applied in order right after the search, before the trimming
    bool toAscii = false;        ///< letters of every script spelled in plain ASCII (Ø -> O, ß -> ss)
    MatchChoice replaceMatches;  ///< which matches of the search are replaced (all by default)
    friend bool operator==(const OldNameRule&, const OldNameRule&) = default;
};

/// What happens to the extension.
struct ExtensionRule {
    std::optional<QString> replacement; ///< the new extension ("" removes it, a dot is put in front); nothing keeps it
    std::optional<CaseChange> caseChange;
    /// ".tar.gz" and its like (engine/NameSplit) are one extension, kept, replaced or re-cased whole
    bool doubleExtensions = true;
    friend bool operator==(const ExtensionRule&, const ExtensionRule&) = default;
};

/// The rules of a batch. The window builds it from its controls, the command line from its
/// options, a rule file holds it; none of its values depends on a translated title.
struct RenameRules {
    AffixRule prefix;
    OldNameRule oldName;
    AffixRule suffix;
    ExtensionRule extension;
    bool skippedRowsAdvanceCounters = false; ///< rows left out advance the counters as named ones do

    // How the counters count.
    bool numberPerFolder = false; ///< each folder's rows count from the start values on their own
    bool skipTaken = false;       ///< a counter passes over values whose names items that stay hold

    /// A "/" in a new name moves the item into that subfolder of its folder, made as needed;
    /// without it such a name is refused.
    bool makeFolders = false;
    // Companion files.
    /// Files of one folder that share the name before the extension are named as one: the first
    /// of them by the rules, the others after it (see CompanionGroups); a batch renames them all
    /// or none.
    bool pairCompanions = false;

    friend bool operator==(const RenameRules&, const RenameRules&) = default;

    /// The rules of a 24-value rename settings list with the two date choices beside it.
    /// Throws Exception (NSRangeException) for a shorter list.
    static RenameRules fromSettings(const ValueList& settings, qint32 prefixDateChoice, qint32 suffixDateChoice);
    /// The 24-value rename settings list of these rules.
    ValueList toSettings() const;

    /// The rules as a small JSON document a person can read and edit.
    QByteArray toJson() const;
    /// The rules of a JSON document; keys it does not have keep their defaults. An error text
    /// naming the line and the key when the document is not such rules.
    static std::variant<RenameRules, QString> fromJson(const QByteArray& json);
};
