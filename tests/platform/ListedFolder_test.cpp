#include "platform/ListedFolder.h"

#include "platform/FileNames.h"
#include "tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

void touch(const QString& path)
{
    const int fd = open(textToFileName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
}

void writeFinderInfo(const QString& path, quint32 type, quint16 flags)
{
    FinderInfo info;
    info.type = type;
    info.creator = 0x4E4D4E58; // 'NMNX'
    info.flags = flags;
    ASSERT_TRUE(info.write(path));
}

// What a Finder information read tells, in one comparable value.
std::optional<std::tuple<quint32, quint32, quint16>> told(const std::optional<FinderInfo>& info)
{
    return info ? std::optional(std::tuple(info->type, info->creator, info->flags)) : std::nullopt;
}

std::optional<std::tuple<quint64, quint32, dev_t, ino_t, double>> told(const std::optional<FileStatus>& status)
{
    if (!status)
        return std::nullopt;
    return std::tuple(status->size, status->mode, status->identity.device, status->identity.inode,
                      status->modification.unixSeconds());
}

// A folder with an entry of every kind the listing meets: files with and without Finder
// information, a name that is not UTF-8, a folder, a link to a file and a link to nothing.
class OpenedFolder : public ::testing::Test {
protected:
    OpenedFolder()
    {
        for (const QString& name : {u"plain.jpg"_qs, u"coded.txt"_qs, u"invisible.jpg"_qs, notUtf8})
            touch(path(name));
        QFile(path(u"plain.jpg"_qs)).resize(1234);
        writeFinderInfo(path(u"coded.txt"_qs), 0x54455854, 0);                 // 'TEXT'
        writeFinderInfo(path(u"invisible.jpg"_qs), 0, FinderInfo::isInvisible);
        QDir(dir.path()).mkdir(u"folder"_qs);
        QFile::link(path(u"invisible.jpg"_qs), path(u"link"_qs));
        QFile::link(path(u"nowhere"_qs), path(u"dangling"_qs));
    }

    // Qt's removal of the folder cannot name what is not UTF-8.
    ~OpenedFolder() override { unlink(textToFileName(path(notUtf8)).constData()); }

    QString path(const QString& name) const { return dir.path() + u'/' + name; }

    QTemporaryDir dir;
    const QString notUtf8 = fileNameToText(QByteArray("caf\xe9"));
};

// The relative questions give what the same questions by path give, for every entry.
TEST_F(OpenedFolder, AnswersAsTheQuestionsByPathDo)
{
    const ListedFolder folder(dir.path());
    ASSERT_TRUE(folder.isOpen());
    const auto entries = folder.entries();
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->size(), 7);
    for (const DirectoryEntry& entry : *entries) {
        SCOPED_TRACE(entry.name.toStdString());
        const QString full = path(entry.name);
        EXPECT_EQ(told(folder.status(entry.name)), told(fileStatusAtPath(full, false, std::nullopt)));
        for (const bool follow : {true, false})
            EXPECT_EQ(told(folder.finderInfo(entry.name, follow)), told(FinderInfo::read(full, follow)));
    }
    EXPECT_EQ(folder.status(u"coded.txt"_qs)->size, 0);
    EXPECT_EQ(folder.status(u"plain.jpg"_qs)->size, 1234);
    EXPECT_EQ(folder.finderInfo(u"coded.txt"_qs, true)->type, 0x54455854u);
    EXPECT_EQ(folder.finderInfo(u"link"_qs, true)->flags, FinderInfo::isInvisible);
    EXPECT_FALSE(folder.status(u"missing"_qs));
    EXPECT_FALSE(folder.finderInfo(u"missing"_qs, true));
    EXPECT_FALSE(folder.finderInfo(u"dangling"_qs, true));
}

// Where a folder's file system gives its entries' own inode numbers (tmpfs of /dev/shm, and the
// temporary folder's where it does), the folder's device and an entry's listed inode are the
// identity its status gives, for every entry that is no folder.
TEST_F(OpenedFolder, ListedInodesAreTheEntriesIdentities)
{
    QTemporaryDir shm(u"/dev/shm/nominex-listed-XXXXXX"_qs);
    if (!shm.isValid())
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    for (const QString& name : {u"file"_qs, u"other"_qs})
        touch(shm.filePath(name));
    QFile::link(shm.filePath(u"file"_qs), shm.filePath(u"link"_qs));
    ASSERT_TRUE(ListedFolder(shm.path()).deviceOfListedInodes());
    for (const QString& place : {dir.path(), shm.path()}) {
        SCOPED_TRACE(place.toStdString());
        const ListedFolder folder(place);
        const auto device = folder.deviceOfListedInodes();
        const auto entries = folder.entries();
        ASSERT_TRUE(entries);
        for (const DirectoryEntry& entry : *entries)
            if (device && entry.kind != EntryKind::Folder) {
                EXPECT_EQ((FileIdentity{*device, ino_t(entry.inode)}), folder.status(entry.name)->identity)
                    << entry.name.toStdString();
            }
    }
    EXPECT_FALSE(ListedFolder(path(u"missing"_qs)).deviceOfListedInodes());
}

TEST_F(OpenedFolder, NothingToListWhereNoFolderOpens)
{
    for (const QString& name : {u"missing"_qs, u"plain.jpg"_qs}) {
        const ListedFolder folder(path(name));
        EXPECT_FALSE(folder.isOpen());
        EXPECT_FALSE(folder.entries());
    }
}

// Makes the kernel answer ENOSYS to getxattrat, as kernels before the call answer.
void withoutRelativeAttributeCall()
{
    constexpr unsigned getxattrat = 464;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, getxattrat, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        _exit(2);
}

TEST_F(OpenedFolder, AKernelWithoutTheRelativeCallIsAskedByPath)
{
    EXPECT_EXIT(
        {
            withoutRelativeAttributeCall();
            const ListedFolder folder(dir.path());
            const bool found = folder.finderInfo(u"invisible.jpg"_qs, true)->flags == FinderInfo::isInvisible
                && folder.finderInfo(u"coded.txt"_qs, false)->type == 0x54455854u
                && !folder.finderInfo(u"missing"_qs, true);
            _exit(found ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
