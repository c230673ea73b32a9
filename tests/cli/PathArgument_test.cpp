/*
 * Checks resolvePathArgument against a small tree of folders and symbolic links, rebuilt in a
 * fresh temporary folder for each case. A case gives a path below that folder and one of two
 * expectations: where the path must resolve, compared against the folder's canonical path, or a
 * piece of the problem text. A resolved path comes with an empty problem, and a problem comes with
 * an empty path. The expected places follow the system's own walk: a link is followed before a
 * later "..", and a link named last is kept as itself.
 */
#include "cli/PathArgument.h"

#include "tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A PATH below the test's folder, and what it must lead to: a location below the same folder,
// or a part of the problem's text.
struct PathCase {
    const char* what;
    const char* argument;
    const char* location;
    // Part of the expected problem text, or null when the path must resolve.
    const char* problem;
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.what;
}

// real/target/inner.txt, real/file.txt, links/L -> ../real/target, links/loop -> loop.
class PathArgument : public testing::TestWithParam<PathCase> {
protected:
    // The links are relative to their own folder, so links/L reaches real/target and links/loop
    // names itself.
    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("real/target")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("links")));
        for (const char* file : {"real/target/inner.txt", "real/file.txt"}) {
            QFile made(dir.filePath(QString::fromUtf8(file)));
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        }
        ASSERT_EQ(symlink("../real/target", dir.filePath(QStringLiteral("links/L")).toUtf8().constData()), 0);
        ASSERT_EQ(symlink("loop", dir.filePath(QStringLiteral("links/loop")).toUtf8().constData()), 0);
    }

    // Each test gets its own QTemporaryDir, removed with the fixture, so the tree is built anew
    // for every case.
    QTemporaryDir dir;
};

TEST_P(PathArgument, LeadsWhereTheSystemLeads)
{
    const PathCase& c = GetParam();
    const ResolvedPath resolved = resolvePathArgument(dir.path() + u'/' + QString::fromUtf8(c.argument));
    if (c.problem) {
        EXPECT_TRUE(resolved.problem.contains(QString::fromUtf8(c.problem))) << resolved.problem.toStdString();
        EXPECT_EQ(resolved.path, QString());
    } else {
        EXPECT_EQ(resolved.problem, QString());
        // The temporary folder's canonical path is used so the expectation holds even when that
        // folder's own path runs through a link.
        EXPECT_EQ(resolved.path, QFileInfo(dir.path()).canonicalFilePath() + u'/' + QString::fromUtf8(c.location));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathArgument,
    testing::Values(PathCase{"a file", "real/file.txt", "real/file.txt", nullptr},
                    PathCase{"dot-dot after a link", "links/L/..", "real", nullptr},
                    PathCase{"a name after dot-dot after a link", "links/L/../file.txt", "real/file.txt", nullptr},
                    PathCase{"a link named last", "links/L", "links/L", nullptr},
                    PathCase{"a link with a trailing slash", "links/L/", "real/target", nullptr},
                    PathCase{"a link with a trailing dot", "links/L/.", "real/target", nullptr},
                    PathCase{"dots and doubled slashes on the way", "links//./L/../target/inner.txt",
                             "real/target/inner.txt", nullptr},
                    PathCase{"a link loop named last", "links/loop", "links/loop", nullptr},
                    PathCase{"a link loop on the way", "links/loop/x", nullptr, "Too many levels of symbolic links"},
                    PathCase{"nothing there", "real/missing", nullptr, "no such file or folder"},
                    PathCase{"a file on the way", "real/file.txt/x", nullptr, "Not a directory"}));

// "/", "//" and "/.." all give "/", since ".." at the root leads nowhere higher.
TEST(PathArgumentRoot, StaysTheRoot)
{
    EXPECT_EQ(resolvePathArgument(QStringLiteral("/")).path, QStringLiteral("/"));
    EXPECT_EQ(resolvePathArgument(QStringLiteral("//")).path, QStringLiteral("/"));
    EXPECT_EQ(resolvePathArgument(QStringLiteral("/..")).path, QStringLiteral("/"));
}

} // namespace
