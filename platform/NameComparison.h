// NameComparison: whether a folder's file system tells two names apart by their case alone.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

/// How a folder's file system compares the names of its entries.
enum class NameComparison {
    Exact,        ///< code unit by code unit: "a.txt" and "A.txt" are two entries
    IgnoringCase, ///< without case: "a.txt" and "A.txt" name one entry
};

/// How the folder open at `descriptor` (any descriptor of it, an O_PATH one too) compares names.
/// Known file systems answer by their type: FAT, exFAT, NTFS and SMB shares ignore case; tmpfs,
/// ext2-4, XFS, Btrfs, F2FS and the like compare exactly, but for an ext4, F2FS or tmpfs folder
/// with the casefold attribute. Any other (FUSE, NFS, unknown) is asked by looking up one of the
/// folder's names in another case and comparing what is found with the entry itself, which
/// writes nothing. Where no entry can tell (none has a letter with case, or the folder cannot be
/// read), the answer is IgnoringCase: it lets no two names meet on disk unnoticed.
NameComparison nameComparisonOf(int descriptor);

/// nameComparisonOf the folder at `path` ("" is the working folder); nothing when no folder can
/// be opened there.
std::optional<NameComparison> nameComparisonAt(const QString& path);

/// The text that stands for `name` when names compare by `comparison`: two names of one folder
/// name the same entry when their keys are equal. Under Exact the key is the name itself.
QString comparisonKey(const QString& name, NameComparison comparison);
