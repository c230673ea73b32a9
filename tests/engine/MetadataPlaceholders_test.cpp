/*
 * Checks metadata placeholders of the form «meta:Tag». Pure helpers turn tag values into text that
 * stays a single file name and list the tags a rule text asks for. checkMetadataTags refuses badly
 * formed or unknown tag names before any naming. The fixture writes small image, audio and text
 * files into a temporary folder. Their tags are read in one metadataOf call, and nameRows names
 * rows from them, or leaves a row unnamed and records the first tag it lacks.
 */
#include "engine/MetadataPlaceholders.h"
#include "engine/NamingRun.h"
#include "engine/VOKApplication.h"
#include "tests/QtPrinters.h"
#include "tests/TinyImages.h"
#include "tests/engine/EngineWindow.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Slashes become "-" so a value cannot open a folder. NUL and runs of line breaks or tabs become
// one space, and the ends are trimmed. Text made only of control characters gives an empty string.
TEST(MetadataPlaceholders, ValuesBecomeTextThatStaysOneName)
{
    const struct {
        const char* name;
        QString value;
        QString text;
    } cases[] = {
        {"plain text as it is", u"Canon EOS R5"_s, u"Canon EOS R5"_s},
        {"a slash makes no folder", u"3/12"_s, u"3-12"_s},
        {"every slash", u"/a//b/"_s, u"-a--b-"_s},
        {"NUL ends nothing", u"ab\0cd"_s, u"ab cd"_s},
        {"a run of line breaks and tabs is one space", u"Side A\r\n\tIntro"_s, u"Side A Intro"_s},
        {"spaces at either end go", u"  f/2.8 \n"_s, u"f-2.8"_s},
        {"letters of any script stay", u"Ørsted – 東京"_s, u"Ørsted – 東京"_s},
        {"only control characters give nothing", u"\n\t\x7f"_s, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameSafeMetadataText(c.value), c.text) << c.name;
}

// Tags are listed once each, in order of first appearance. An unclosed token, or one with another
// placeholder inside, lists nothing. A badly shaped name is still listed so checkMetadataTags can
// refuse it.
TEST(MetadataPlaceholders, TextsNameTheirTagsOnceInOrder)
{
    const struct {
        const char* name;
        QString text;
        QStringList tags;
    } cases[] = {
        {"none", u"«#» «ƒ» «date %Y»"_s, {}},
        {"one", u"«meta:Model» "_s, {u"Model"_s}},
        {"each once, in order", u"«meta:ISO»_«meta:Make»_«meta:ISO»"_s, {u"ISO"_s, u"Make"_s}},
        {"a tag of any shape, for the check to refuse", u"«meta:Bad Tag»"_s, {u"Bad Tag"_s}},
        {"unclosed", u"«meta:Model"_s, {}},
        {"another placeholder inside", u"«meta:«#»"_s, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(metadataTagsIn(c.text), c.tags) << c.name;

    RenameRules rules;
    rules.prefix.text = u"«meta:Model» «meta:ISO»"_s;
    rules.suffix.text = u" «meta:ISO» «meta:Artist»"_s;
    // The prefix comes before the suffix, and "ISO", asked for by both, is listed once.
    EXPECT_EQ(metadataTagsOf(rules), (QStringList{u"Model"_s, u"ISO"_s, u"Artist"_s}));
}

// Tiny files whose metadata the real script reads through ExifTool.
class MetadataTest : public EngineTest {
protected:
    MetadataTest()
    {
        // canon.jpg carries camera and lens tags; bare.jpg carries only a capture date. song.mp3
        // carries audio tags, and notes.txt is not an image, so it has no tags.
        write(u"canon.jpg"_s, tinyJpeg(TinyJpegTags{.make = "Canon", .model = "Canon EOS R5", .artist = "Ann/Bo",
                                                    .lensModel = "RF24-105mm F4 L", .iso = 100, .width = 6,
                                                    .height = 4}));
        write(u"bare.jpg"_s, tinyJpeg(TinyJpegTags{.captureDate = "2005:06:01 12:34:56"}));
        write(u"song.mp3"_s, tinyMp3({.title = "Intro", .artist = "The Band", .album = "Live", .track = "3/12"}));
        write(u"notes.txt"_s, "not an image");
    }

    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    ItemRecords rowsOf(const QStringList& names) const
    {
        ItemRecords rows;
        for (const QString& name : names)
            rows.append({name, dir_.path() + u'/', QString(), Date{0}, Date{0}, 0, true});
        return rows;
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // QTemporaryDir removes the folder and the written files when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(MetadataTest, ScriptReadsTheTagsOfManyFilesInOneCall)
{
    // "model" is written in lower case yet still reads the Model value, so tag names match
    // whatever their case.
    const QStringList tags = {u"Make"_s, u"model"_s, u"LensModel"_s, u"ISO"_s, u"ImageWidth"_s, u"ImageHeight"_s,
                              u"Artist"_s, u"Title"_s, u"Album"_s, u"Track"_s};
    const QList<QStringList> values =
        app.metadataOf({path(u"canon.jpg"_s), path(u"bare.jpg"_s), path(u"song.mp3"_s), path(u"gone.jpg"_s)}, tags);
    const QString none;
    EXPECT_EQ(values, (QList<QStringList>{
                          {u"Canon"_s, u"Canon EOS R5"_s, u"RF24-105mm F4 L"_s, u"100"_s, u"6"_s, u"4"_s, u"Ann/Bo"_s,
                           none, none, none},
                          {none, none, none, none, none, none, none, none, none, none},
                          {none, none, none, none, none, none, u"The Band"_s, u"Intro"_s, u"Live"_s, u"3/12"_s},
                          {none, none, none, none, none, none, none, none, none, none},
                      }));
    // Duration is not stored in the file's tags, so a non-empty value shows it is worked out from
    // the audio.
    EXPECT_FALSE(app.metadataOf({path(u"song.mp3"_s)}, {u"Duration"_s}).front().front().isEmpty())
        << "a duration the reader works out from the audio frames";
}

TEST_F(MetadataTest, RowsAreNamedByTheirTagsOrRefusedWithTheTagTheyLack)
{
    RenameRules rules;
    rules.prefix.text = u"«meta:Model» «#» "_s;
    rules.suffix.text = u" by «meta:Artist»"_s;
    const NamedRows named =
        nameRows(app, rules, rowsOf({u"canon.jpg"_s, u"bare.jpg"_s, u"song.mp3"_s, u"notes.txt"_s}), Date{0},
                 ProgressSink::none());
    ASSERT_EQ(named.rows.size(), 4);
    // For canon.jpg this is Model, then counter 1, then the old base, then " by " and the Artist
    // value, with "Ann/Bo" made name-safe as "Ann-Bo".
    EXPECT_EQ(named.rows[0].newName, u"Canon EOS R5 1 canon by Ann-Bo.jpg"_s);
    EXPECT_EQ(named.rows[0].missingMetadata, std::nullopt);
    const struct {
        qsizetype row;
        QString missing;
    } refused[] = {{1, u"Model"_s}, {2, u"Model"_s}, {3, u"Model"_s}};
    for (const auto& [row, missing] : refused) {
        EXPECT_EQ(named.rows[row].missingMetadata, missing) << row;
        EXPECT_EQ(named.rows[row].newName, named.rows[row].original) << "no half-made name";
    }

    rules.prefix.text = u"«meta:Track» «meta:Title»"_s;
    rules.suffix.text.clear();
    rules.oldName.include = false;
    // Track "3/12" becomes "3-12", and with the old name left out the name is the prefix plus
    // ".mp3". canon.jpg lacks Track, the first tag asked for.
    const NamedRows songs = nameRows(app, rules, rowsOf({u"song.mp3"_s, u"canon.jpg"_s}), Date{0}, ProgressSink::none());
    EXPECT_EQ(songs.rows[0].newName, u"3-12 Intro.mp3"_s);
    EXPECT_EQ(songs.rows[1].missingMetadata, u"Track"_s);
}

// A pattern search's answers are made for every row before the tags are read: a row refused for
// a missing tag must not hand its answer to the row after it.
TEST_F(MetadataTest, ARefusedRowPassesOverItsPatternAnswer)
{
    RenameRules rules;
    rules.prefix.text = u"«meta:Model» "_s;
    rules.oldName.search = u"^(.)"_s;
    rules.oldName.replace = u"[$1]"_s;
    rules.oldName.searchKind = SearchKind::Pattern;
    const NamedRows named =
        nameRows(app, rules, rowsOf({u"bare.jpg"_s, u"canon.jpg"_s}), Date{0}, ProgressSink::none());
    ASSERT_EQ(named.rows.size(), 2);
    EXPECT_EQ(named.rows[0].missingMetadata, u"Model"_s);
    EXPECT_EQ(named.rows[1].newName, u"Canon EOS R5 [c]anon.jpg"_s);
}

// The window names its rows again and again: a row refused once is named when the rules change.
TEST_F(MetadataTest, ANewRunForgetsWhatTheLastOneFoundMissing)
{
    RenameRules rules;
    rules.prefix.text = u"«meta:Model» "_s;
    ItemRecords rows = nameRows(app, rules, rowsOf({u"bare.jpg"_s}), Date{0}, ProgressSink::none()).rows;
    ASSERT_EQ(rows.front().missingMetadata, u"Model"_s);
    rules.prefix.text = u"x "_s;
    // The rows returned by the first run are fed back in. missingMetadata must be cleared, or the
    // row would stay refused under rules that need no tags.
    rows = nameRows(app, rules, rows, Date{0}, ProgressSink::none()).rows;
    EXPECT_EQ(rows.front().missingMetadata, std::nullopt);
    EXPECT_EQ(rows.front().newName, u"x bare.jpg"_s);
}

TEST_F(MetadataTest, TagsAreCheckedBeforeAnythingIsNamed)
{
    const struct {
        const char* name;
        QString prefix;
        QString error; ///< a text the error holds; "" for none
    } cases[] = {
        {"no metadata", u"«#» "_s, {}},
        {"the tags the menu offers", u"«meta:Make»«meta:Model»«meta:LensModel»«meta:ISO»«meta:ImageWidth»"
                                     u"«meta:ImageHeight»«meta:Artist»«meta:Album»«meta:Title»«meta:Track»«meta:Duration»"_s, {}},
        {"case ignored", u"«meta:imagewidth»"_s, {}},
        {"an unknown tag", u"«meta:Model»«meta:CameraColour»"_s, u"unknown metadata tag \"CameraColour\""_s},
        {"spaces", u"«meta:Bad Tag»"_s, u"\"Bad Tag\" is not a metadata tag name"_s},
        {"an exclusion", u"«meta:-Make»"_s, u"\"-Make\" is not a metadata tag name"_s},
        {"a wildcard", u"«meta:*»"_s, u"\"*\" is not a metadata tag name"_s},
        {"a group", u"«meta:EXIF:Model»"_s, u"\"EXIF:Model\" is not a metadata tag name"_s},
        {"empty", u"«meta:»"_s, u"\"\" is not a metadata tag name"_s},
    };
    for (const auto& c : cases) {
        RenameRules rules;
        rules.prefix.text = c.prefix;
        const auto error = checkMetadataTags(app, rules);
        if (c.error.isEmpty())
            EXPECT_EQ(error, std::nullopt) << c.name;
        else
            EXPECT_TRUE(error && error->contains(c.error)) << c.name << ": " << error.value_or(u"none"_s).toStdString();
    }
}

TEST(MetadataPlaceholdersWithoutScript, ABundleWithoutTheScriptFailsOnlyRulesThatReadMetadata)
{
    TestBundle bundle;
    bundle.copyProjectScript(u"perl"_s);
    // The stub exif_info defines only init, so tags cannot be read through it.
    bundle.writeScript(u"exif_info"_s, u"sub init { 1 }\n1;\n"_s);
    VOKApplication app(bundle.bundle());
    RenameRules rules;
    // Rules with no «meta:» tokens pass even though the script cannot read tags. Only rules that
    // read metadata fail.
    EXPECT_EQ(checkMetadataTags(app, rules), std::nullopt);
    rules.prefix.text = u"«meta:Model»"_s;
    EXPECT_TRUE(checkMetadataTags(app, rules).value_or(QString()).contains(u"cannot be read"_s));
}

} // namespace
