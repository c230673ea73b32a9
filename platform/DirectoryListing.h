// Directory listing: the entry names of a folder, in the order a person reads them.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// Whether `a` comes before `b` in natural name order: runs of ASCII digits compare as numbers,
/// other characters compare with case folded, and names equal by that measure are ordered by
/// their code units, so the order is total.
bool naturalNameLess(const QString& a, const QString& b);

/// The positions 0..count-1 of the names `nameAt` gives, in natural name order (descending:
/// its reverse), names in the same place keeping their order. The names are sorted by the
/// first units of keys whose plain order is the natural one, read once per name instead of at
/// every comparison; `nameAt` is asked for every name twice, and again only for names whose
/// first units tie.
QList<qsizetype> naturalOrder(qsizetype count, const std::function<QString(qsizetype)>& nameAt,
                              bool descending = false);

/// What a folder's entry is, as far as the folder itself tells with the name: file systems that
/// do not tell give Unknown, and the item must then be asked. Other: a device, pipe or socket.
enum class EntryKind : quint8 { Unknown, Folder, SymbolicLink, File, Other };

/// One entry of a folder.
struct DirectoryEntry {
    QString name;
    quint64 inode = 0; ///< the inode number the folder gives with the name
    EntryKind kind = EntryKind::Unknown;
};
// A folder's entries are many: growing their list moves the bytes, not each entry.
Q_DECLARE_TYPEINFO(DirectoryEntry, Q_RELOCATABLE_TYPE);

/// `entries` in natural name order, as naturalOrder places their names.
QList<DirectoryEntry> inNaturalOrder(QList<DirectoryEntry> entries);

/// The entries of the folder at `path`, as directoryEntries orders and names them, each with its
/// kind: a listing of many files then needs no further question to tell files from folders.
std::optional<QList<DirectoryEntry>> directoryListing(const QString& path);

/// The names of the entries of the folder at `path` (a final symbolic link is followed), without
/// "." and "..", in natural name order. A name that is not valid UTF-8 keeps its bytes as lone
/// surrogates (see platform/FileNames.h). Nothing when the folder cannot be read.
std::optional<QStringList> directoryEntries(const QString& path);
