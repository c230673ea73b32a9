// The changed runs of a new name against its old one, as the window highlights them.
#include "engine/NameDiff.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The runs as the new name's text, an empty run as "|" at its place: easier to read than offsets.
QStringList shownRuns(const QString& newName, const NameSpans& spans)
{
    // Each run is shown as the new name's text. An empty run is written "|@" followed by its
    // start, so two removals at different places stay distinct.
    QStringList shown;
    for (const NameSpan& span : spans)
        shown.append(span.length == 0 ? u"|@"_s + QString::number(span.start) : newName.mid(span.start, span.length));
    return shown;
}

TEST(NameDiffTest, ChangedRunsOfTheNewName)
{
    struct Case {
        const char* name;
        QString oldName;
        QString newName;
        QStringList runs;
    } const cases[] = {
        {"equal names", u"notes.txt"_s, u"notes.txt"_s, {}},
        {"both empty", QString(), QString(), {}},
        {"a prefix", u"holiday.jpg"_s, u"IMG_holiday.jpg"_s, {u"IMG_"_s}},
        {"a prefix that begins as the old name does", u"2024-06-01 Lake.jpg"_s, u"2026-12-16_001_2024-06-01 Lake.jpg"_s,
         {u"2026-12-16_001_"_s}},
        {"a suffix before the extension", u"holiday.jpg"_s, u"holiday_001.jpg"_s, {u"_001"_s}},
        {"prefix and extension case", u"photo.jpg"_s, u"001 photo.JPG"_s, {u"001 "_s, u"JPG"_s}},
        {"a replaced word", u"trip-2024.jpg"_s, u"trip-2025.jpg"_s, {u"5"_s}},
        {"a whole new name", u"abc"_s, u"xyz"_s, {u"xyz"_s}},
        {"a lone kept letter joins two changes", u"abc"_s, u"xbz"_s, {u"xbz"_s}},
        {"two kept letters keep changes apart", u"aXYb"_s, u"cXYd"_s, {u"c"_s, u"d"_s}},
        {"a removal marks its place", u"IMG_0412.jpg"_s, u"0412.jpg"_s, {u"|@0"_s}},
        {"a removal inside", u"a big cat"_s, u"a cat"_s, {u"|@1"_s}},
        {"everything removed", u"abc"_s, QString(), {u"|@0"_s}},
        {"repeated letters: the added one", u"aaa"_s, u"aaaa"_s, {u"a"_s}},
        {"an accent removed", u"Café.pdf"_s, u"Cafe.pdf"_s, {u"e"_s}},
        {"a surrogate pair whose low half changes", u"x\U0001F600y"_s, u"x\U0001F601y"_s, {u"\U0001F601"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shownRuns(c.newName, changedSpans(c.oldName, c.newName)), c.runs) << c.name;
}

TEST(NameDiffTest, RunsLieInsideTheNewNameInOrderAndApart)
{
    const QString oldName = u"The Quick brown fox - jumps.over.the.lazy dog (1).txt"_s;
    const QString newName = u"2024_the_quick_Brown_fox_jumps_over_the_lazy_dog.TXT"_s;
    const NameSpans spans = changedSpans(oldName, newName);
    ASSERT_FALSE(spans.isEmpty());
    // Starting at -2 lets the first run begin at 0, since 0 ≥ -2 + 2. Each later run must start at
    // least two characters past the previous end.
    qsizetype end = -2;
    for (const NameSpan& span : spans) {
        EXPECT_GE(span.start, end + 2) << "runs are apart by two kept characters at least";
        // Every run must end within the new name.
        EXPECT_LE(span.start + span.length, newName.size());
        end = span.start + span.length;
    }
}

} // namespace
