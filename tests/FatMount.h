// FatMount: a FAT file system through FUSE for tests, where moves meet what shared drives do.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

/// A FAT file system through FUSE (fusefat over an image made by mkfs.fat), mounted while it
/// lives. Such a file system refuses RENAME_NOREPLACE and hard links, as FUSE and network file
/// systems commonly do. Mounting needs root, /dev/fuse and the two programs.
class FatMount {
public:
    /// Mounts a new 8 MiB image; mounted() tells whether it could.
    FatMount()
    {
        const QString image = m_dir.filePath(QStringLiteral("fat.img"));
        m_mountPoint = m_dir.filePath(QStringLiteral("mnt"));
        QDir().mkpath(m_mountPoint);
        QFile file(image);
        const bool mayMount = getuid() == 0 && access("/dev/fuse", R_OK | W_OK) == 0;
        if (!mayMount || !file.open(QIODevice::WriteOnly) || !file.resize(8 << 20))
            return;
        file.close();
        m_mounted = run(QStringLiteral("mkfs.fat"), {image})
            && run(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), image, m_mountPoint});
    }
    /// Unmounts; the image goes with the temporary folder.
    ~FatMount()
    {
        if (m_mounted)
            run(QStringLiteral("fusermount3"), {QStringLiteral("-u"), m_mountPoint});
    }
    FatMount(const FatMount&) = delete;
    FatMount& operator=(const FatMount&) = delete;

    bool mounted() const { return m_mounted; }
    QString path(const QString& name) const { return m_mountPoint + u'/' + name; }

private:
    static bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    QString m_mountPoint;
    bool m_mounted = false;
};

