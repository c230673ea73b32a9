// BatchFixture: a temporary folder of small files, each holding its own first name.
#pragma once

#include "batch/BatchRow.h"
#include "batch/JournalStore.h"
#include "batch/MoveOperation.h"
#include "batch/Reason.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

/// Failures show a reason by its key rather than its bytes.
inline void PrintTo(ReasonId id, std::ostream* os)
{
    *os << reasonKey(id).data();
}

/// A folder to rename in, with a journal store beside it.
class BatchFolder {
public:
    BatchFolder();
    /// A folder to rename in made inside `parent` (another file system than the temporary one's).
    explicit BatchFolder(const QString& parent);
    ~BatchFolder();
    BatchFolder(const BatchFolder&) = delete;
    BatchFolder& operator=(const BatchFolder&) = delete;

    /// The folder's path, ending with "/".
    QString path() const { return m_location; }
    /// A store of journals of its own, outside the folder.
    JournalStore store() const;

    /// Makes a file `name` whose content is its name.
    void addFile(const QString& name) const;
    void addFiles(const QStringList& names) const;
    /// Makes a folder `name`.
    void addFolder(const QString& name) const;
    /// The names in the folder, sorted; a name that is not UTF-8 comes back as it was given.
    QStringList names() const;
    /// The content of the file `name`, or "<none>".
    QByteArray content(const QString& name) const;

    /// Rows for the pairs old name -> new name, all included, in this folder.
    QList<BatchRow> rows(const QList<QPair<QString, QString>>& renames) const;

private:
    QTemporaryDir m_dir;
    QString m_location;
};

/// The platform's move without replacing, as the front ends would hand it in.
MoveOperation directMove();

/// Each name with its file's content, as "name=content": a folder's whole state at a glance.
QStringList namesWithContents(const BatchFolder& folder);
