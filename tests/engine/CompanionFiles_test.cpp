// Companion files (a photo, its raw file, its sidecar) named as one: one counter, one new name.
#include "engine/NamingRun.h"
#include "tests/QtPrinters.h"
#include "tests/engine/EngineWindow.h"

using namespace Qt::StringLiterals;

namespace {

// Defaults describe an included file in /p/ created at 0.
struct Row {
    QString name;
    QString location = u"/p/"_s;
    bool include = true;
    bool folder = false;
    double created = 0; ///< seconds, for rules that show the creation date
};

struct CompanionCase {
    const char* what;
    RenameRules rules;
    QList<Row> rows;
    QStringList expected;            ///< the new names, in the rows' order
    // Left empty, every row is expected to be in group 0.
    QList<quint32> expectedGroups{}; ///< each row's group; none given: no row in a group
};

void PrintTo(const CompanionCase& c, std::ostream* os)
{
    *os << c.what;
}

// The helpers below change a copy of the rules and return it, so they can be nested, as in
// dated(paired(...)).
RenameRules paired(const QString& prefix, bool pair = true)
{
    RenameRules rules;
    rules.prefix = {prefix, 1, 1, false, 0, DateSource::None};
    rules.pairCompanions = pair;
    return rules;
}

RenameRules padded(RenameRules rules)
{
    rules.prefix.leadingZeros = true;
    return rules;
}

RenameRules withoutOldName(RenameRules rules)
{
    rules.oldName.include = false;
    return rules;
}

RenameRules renamedAndCased(RenameRules rules)
{
    rules.oldName.search = u"IMG"_s;
    rules.oldName.replace = u"photo"_s;
    rules.extension.caseChange = CaseChange::Lower;
    return rules;
}

RenameRules dated(RenameRules rules)
{
    rules.prefix.date = DateSource::Creation;
    return rules;
}

QList<Row> rowsNamedIn(const QStringList& names)
{
    QList<Row> rows;
    for (const QString& name : names)
        rows.append({name});
    return rows;
}

// IMG_1 has three companions and IMG_2 has two, so pairing yields groups of three and of two.
const QList<Row> photos = rowsNamedIn({u"IMG_1.CR2"_s, u"IMG_1.JPG"_s, u"IMG_1.xmp"_s, u"IMG_2.CR2"_s, u"IMG_2.xmp"_s});

class CompanionFilesTest : public EngineTest, public testing::WithParamInterface<CompanionCase> {};

TEST_P(CompanionFilesTest, CompanionsAreNamedAsOne)
{
    const CompanionCase& c = GetParam();
    ItemRecords records;
    // A folder gets no size and a file gets size 1; the modification date is always 0.
    for (const Row& row : c.rows)
        records.append({row.name, row.location, QString(), Date{row.created}, Date{0},
                        row.folder ? OptionalSize() : OptionalSize(1), row.include});

    // The run is given Date{0} and no progress sink, so only the rules and records shape the
    // result.
    const NamedRows named = nameRows(app, c.rules, records, Date{0}, ProgressSink::none());

    QStringList names;
    QList<quint32> groups;
    for (const ItemRecord& row : named.rows) {
        names.append(row.newName);
        groups.append(row.companionGroup);
    }
    EXPECT_EQ(names, c.expected);
    // Groups are compared as well as names, so a row named correctly but put in the wrong group
    // still fails.
    EXPECT_EQ(groups, c.expectedGroups.isEmpty() ? QList<quint32>(c.rows.size(), 0) : c.expectedGroups);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompanionFilesTest,
    testing::Values(
        CompanionCase{"a photo and its companions share one counter value and one new name", paired(u"«#» "_s),
                      photos,
                      {u"1 IMG_1.CR2"_s, u"1 IMG_1.JPG"_s, u"1 IMG_1.xmp"_s, u"2 IMG_2.CR2"_s, u"2 IMG_2.xmp"_s},
                      {1, 1, 1, 2, 2}},
        CompanionCase{"unasked, every file counts on its own", paired(u"«#» "_s, false), photos,
                      {u"1 IMG_1.CR2"_s, u"2 IMG_1.JPG"_s, u"3 IMG_1.xmp"_s, u"4 IMG_2.CR2"_s, u"5 IMG_2.xmp"_s}},
        CompanionCase{"each keeps its own extension as the rules case it", renamedAndCased(paired(u""_s)), photos,
                      {u"photo_1.cr2"_s, u"photo_1.jpg"_s, u"photo_1.xmp"_s, u"photo_2.cr2"_s, u"photo_2.xmp"_s},
                      {1, 1, 1, 2, 2}},
        CompanionCase{"the first row leads: its date names the group",
                      dated(paired(u"«YYYY-MM-DD» "_s)),
                      {{u"IMG_1.xmp"_s, u"/p/"_s, true, false, 86400 * 400},
                       {u"IMG_1.JPG"_s, u"/p/"_s, true, false, 0}},
                      {u"2002-02-05 IMG_1.xmp"_s, u"2002-02-05 IMG_1.JPG"_s}, {1, 1}},
        CompanionCase{"zeros pad to the count of groups, not of files", padded(paired(u"«#» "_s)),
                      rowsNamedIn({u"a.jpg"_s, u"a.xmp"_s, u"b.jpg"_s, u"b.xmp"_s, u"c.jpg"_s, u"c.xmp"_s,
                                   u"d.jpg"_s, u"d.xmp"_s, u"e.jpg"_s, u"e.xmp"_s, u"f.jpg"_s}),
                      {u"1 a.jpg"_s, u"1 a.xmp"_s, u"2 b.jpg"_s, u"2 b.xmp"_s, u"3 c.jpg"_s, u"3 c.xmp"_s,
                       u"4 d.jpg"_s, u"4 d.xmp"_s, u"5 e.jpg"_s, u"5 e.xmp"_s, u"6 f.jpg"_s},
                      {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0}},
        CompanionCase{"folders, rows left out, other folders and names without a base stay apart",
                      paired(u"«#» "_s),
                      {{u"IMG_1"_s, u"/p/"_s, true, true}, {u"IMG_1.jpg"_s}, {u"IMG_1.xmp"_s, u"/p/"_s, false},
                       {u"IMG_1.xmp"_s, u"/q/"_s}, {u".xmp"_s}, {u".jpg"_s}},
                      {u"1 IMG_1"_s, u"2 IMG_1.jpg"_s, u"IMG_1.xmp"_s, u"3 IMG_1.xmp"_s, u"4 .xmp"_s, u"5 .jpg"_s}},
        CompanionCase{"repeats are numbered apart together, each group keeping one name",
                      withoutOldName(paired(u"photo"_s)),
                      rowsNamedIn({u"b.jpg"_s, u"a.jpg"_s, u"a.xmp"_s, u"c.jpg"_s, u"c.xmp"_s}),
                      {u"photo.jpg"_s, u"photo 1.jpg"_s, u"photo 1.xmp"_s, u"photo 2.jpg"_s, u"photo 2.xmp"_s},
                      {0, 1, 1, 2, 2}}));

TEST_F(CompanionFilesTest, OneNewExtensionForCompanionsIsRefusedBeforeNaming)
{
    RenameRules rules = paired(u""_s);
    // An empty result means there is no problem.
    EXPECT_FALSE(checkUserCode(app, rules));
    // One replacement extension would give every companion the same full name, so it is refused
    // before naming, with a message that mentions "extension".
    rules.extension.replacement = u"jpg"_s;
    const auto problem = checkUserCode(app, rules);
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->contains(u"extension"_s)) << problem->toStdString();
}

} // namespace
