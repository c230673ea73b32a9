// RenameList: renames a user writes out a line each, in a list file or in an editor.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

/// One line of a list file: the item to rename and the name it is to get.
struct ListedRename {
    qsizetype line = 0; ///< where it stands in the file, 1 for the first line
    QString item;       ///< the item's path as written (relative to the current folder or absolute)
    QString newName;    ///< the name it is to get, in the item's folder
    friend bool operator==(const ListedRename&, const ListedRename&) = default;
};

/// The renames of a list file's bytes. When any line holds a TAB, every line is OLD<TAB>NEW
/// with one TAB; otherwise every line is a CSV record OLD,NEW, where a name in double quotes may
/// hold commas and quotes written twice. Empty lines are passed over, a line may end in CR LF,
/// and a leading UTF-8 byte-order mark is dropped; names keep their bytes, UTF-8 or not. Or the
/// one-line reason, naming the line, why the list does not read.
std::variant<QList<ListedRename>, QString> readRenameList(const QByteArray& bytes);

/// The text an editor is given for `names`: one a line, each ended by a line break; or why a
/// name cannot be shown so (it holds a line break itself).
std::variant<QByteArray, QString> namesForEditing(const QStringList& names);

/// The names of an edited text, a line each as namesForEditing wrote them (CR LF endings and
/// empty lines at the end are taken as an editor's), or why they cannot stand for the
/// `expected` names given: the number of lines changed.
std::variant<QStringList, QString> readEditedNames(const QByteArray& bytes, qsizetype expected);

/// One rename as a list asks it, with its item found: what the checks of a list look at.
struct ListedName {
    qsizetype line = 0; ///< the line that asks it
    QString location;   ///< the item's folder, ending with "/"
    QString original;   ///< the item's name now
    QString newName;    ///< the name the line gives it
};

/// Why the renames of a list cannot go ahead, naming the lines: a new name that is empty or
/// holds a "/", two lines for one item, or two lines leaving one name in one folder (a line
/// that keeps its name holds it too). Nothing when every line can go to the plan.
std::optional<QString> renameListProblem(const QList<ListedName>& names);
