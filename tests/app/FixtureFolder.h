// FixtureFolder: small trees of files and folders, named by raw bytes, in a temporary folder on tmpfs.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

/// One item of a fixture tree.
struct FixtureItem {
    QByteArray path; ///< relative, raw bytes (need not be UTF-8); a folder's ends with "/"
    int minute = 0;  ///< when it was last modified: minutes after a fixed moment
    QByteArray content{}; ///< what a file holds; its path when empty
};

using FixtureTree = QList<FixtureItem>;

/// A temporary folder, on tmpfs where the machine has one, that holds fixture trees. It is
/// removed with the object, names that are not UTF-8 included (QTemporaryDir leaves those).
class FixtureFolder {
public:
    FixtureFolder();
    ~FixtureFolder();
    FixtureFolder(const FixtureFolder&) = delete;
    FixtureFolder& operator=(const FixtureFolder&) = delete;

    /// The path of the tree `name`.
    QString path(const QString& name) const;
    /// Makes `tree` as the folder `name`, folders on the way included. A file holds its own
    /// path, so it can be told apart after a rename and its size is its path's length.
    /// Modification times are set last, so an entry made later does not move its folder's.
    /// False when the disk refused any of it.
    bool make(const QString& name, const FixtureTree& tree) const;
    /// Every item of the tree `name`, sorted: "path/" for a folder, "path: content" for a file,
    /// bytes that are not UTF-8 shown as fileNameToText shows them.
    QStringList contents(const QString& name) const;

private:
    QByteArray root_;
};
