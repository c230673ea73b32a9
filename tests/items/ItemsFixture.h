// ItemsFixture: an engine with test scripts, and temporary folders of files made by their bytes.
#pragma once

#include "engine/VOKApplication.h"
#include "platform/CalendarFormat.h"
#include "tests/TinyImages.h"
#include "tests/engine/TestBundle.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

/// Dates in failure messages as their local description.
inline void PrintTo(const Date& date, std::ostream* os)
{
    *os << dateDescription(date).toStdString();
}

/// An engine made from a throw-away bundle whose exif_info script answers
/// "get_exif_image_created_date" with `exifHandler` (Perl source of the sub's body), and
/// "get_exif_image_created_dates" through it as the bundle's script does; "exif_batch_sizes"
/// gives the number of paths of each batch asked so far.
class TestEngine {
public:
    explicit TestEngine(const QString& exifHandler = u"return undef;"_qs);
    VOKApplication& operator*() { return *app_; }
    VOKApplication* operator->() { return app_.get(); }

private:
    TestBundle bundle_;
    std::unique_ptr<VOKApplication> app_;
};

/// A temporary folder; names are texts, made into file names by their bytes, so names that
/// are not UTF-8 or hold a newline are made exactly.
class TempFolder {
public:
    TempFolder();
    /// The folder's path, without a final "/".
    QString path() const { return dir_.path(); }
    /// The full path of `name` inside the folder.
    QString at(const QString& name) const { return dir_.path() + u'/' + name; }

    /// Makes the file `name` holding `content`; returns its full path.
    QString file(const QString& name, const QByteArray& content = {}) const;
    /// Makes the folder `name` (and its parents); returns its full path.
    QString folder(const QString& name) const;
    /// Makes the symbolic link `name` pointing to `target`; returns its full path.
    QString link(const QString& name, const QString& target) const;
    /// Whether something (a dangling link included) exists at `name`.
    bool exists(const QString& name) const;
    /// The content of the file `name`.
    QByteArray content(const QString& name) const;

private:
    QTemporaryDir dir_;
};

/// Sets the modification time of `path` (not following a final link).
void setModificationTime(const QString& path, Date date);
/// The Finder flags of `path` written into its Finder information.
void setFinderFlags(const QString& path, quint16 flags);

