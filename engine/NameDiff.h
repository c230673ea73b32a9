// NameDiff: which parts of a new name differ from the old one, for showing a rename at a glance.
#pragma once

#include <QList>
#include <QStringView>

/// A run of a new name that the old name does not have, in UTF-16 units of the new name. An
/// empty run marks the place where the old name lost something and the new one put nothing.
struct NameSpan {
    qsizetype start = 0;
    qsizetype length = 0;

    friend bool operator==(const NameSpan&, const NameSpan&) = default;
};

using NameSpans = QList<NameSpan>;

/// The changed runs of `newName` against `oldName`, in order, apart from each other by at
/// least two kept characters (a lone kept letter between two changes reads as part of one
/// change). A run never splits a surrogate pair. No runs when the names are equal.
NameSpans changedSpans(QStringView oldName, QStringView newName);
