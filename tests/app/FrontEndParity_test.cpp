// The window and nominex-cli on the same folders with the same rules: the same rows in the same
// order, the same new names, the same refusals, and after a rename the same files on disk.
#include "app/PresetMenu.h"
#include "app/MatchChoiceBox.h"
#include "app/OrderControls.h"
#include "app/StepListEditor.h"
#include "platform/FileNames.h"
#include "tests/QtPrinters.h"
#include "tests/TinyImages.h"
#include "tests/app/FixtureFolder.h"
#include "tests/app/WindowFixture.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <functional>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

// ---- The fixture folders --------------------------------------------------------------------

// Names that sort differently by code units, by natural order and by case; sizes (a file holds
// its path) and modification times with ties, so that a stable order shows.
const FixtureTree sortable = {
    {"file10.txt", 3}, {"File3.txt", 1}, {"file2.txt", 2}, {"b.md", 1}, {"a.md", 4}, {"notes", 0},
};

// Names that one rule set makes alike, and names that stay where another row wants to go.
const FixtureTree clashing = {
    {"ABC"}, {"abc"}, {"a1.txt"}, {"a2.txt"}, {"README"}, {"Photo.JPG"}, {"x.jpg"},
};

// A folder whose name a file wants, and files whose extension sets them apart.
const FixtureTree crowded = {
    {"sub/"}, {"sub/inner.txt"}, {"sub.txt"}, {"a.txt"}, {"a.md"}, {"ABC"}, {"long.txt"},
};

// Numbered files, to be moved onto each other's names.
const FixtureTree numbered = {{"1.txt"}, {"2.txt"}, {"3.txt"}};
const FixtureTree swapped = {{"1.txt"}, {"2.txt"}};
// Numbered files beside a folder that already holds the first name a counted prefix gives.
const FixtureTree numberedIntoSorted = {{"1.txt"}, {"2.txt"}, {"3.txt"}, {"sorted/"}, {"sorted/1-1.txt"}};

// Folders in folders, with files at every depth; hidden items and a package, which a listing
// does not enter.
const FixtureTree nested = {
    {"top.txt"}, {"Sub/"}, {"Sub/Inner.txt"}, {"Sub/Deeper/"}, {"Sub/Deeper/Deep.TXT"}, {"Other/"}, {"Other/inner.txt"},
    {".hidden.txt"}, {".config/"}, {".config/settings.txt"}, {"Tool.app/"}, {"Tool.app/Contents/"},
    {"Tool.app/Contents/Info.plist"},
};

// Names whose bytes are not UTF-8 beside names that are.
const FixtureTree undecodable = {
    {"caf\xe9.txt"}, {"na\xefve \xff.TXT"}, {"caf\xc3\xa9.txt"}, {"plain.md"},
};

// Mixed extensions and cases of them.
const FixtureTree extensions = {
    {"Photo.JPG"}, {"x.jpg"}, {"README"}, {"archive.tar.GZ"}, {"Notes.Md"},
};

// Archives of two-part extensions beside one-part ones; folders with dots in their names.
const FixtureTree archives = {
    {"site.tar.gz"}, {"logs.TAR.XZ"}, {"notes.txt.gz"}, {"atomic-habits.pdf"}, {"UP.PDF"},
    {"v1.2 release/"}, {"docs.03.05.period/"},
};

// A name that items to be renamed want, held by an item that stays.
const FixtureTree heldName = {{"123.txt"}, {"a.txt"}, {"b.txt"}};

// Texts whose case can change in every way.
const FixtureTree lettered = {
    {"hello world.txt"}, {"\xc3\x89""COLE d'\xc3\xa9t\xc3\xa9.txt"}, {"mIxEd CaSe.md"}, {"UPPER.TXT"},
};

// A number an item already holds among items to be numbered; names in other scripts.
const FixtureTree partlyNumbered = {{"2.md"}, {"a.txt"}, {"b.txt"}, {"c.txt"}};
const FixtureTree twoFolders = {{"a.txt"}, {"b.txt"}, {"in/"}, {"in/c.txt"}, {"in/d.txt"}, {"in/e.txt"}};
const FixtureTree otherScripts = {
    {"\xc3\x98rsted Stra\xc3\x9f" "e \xc3\x86sir.txt"}, {"\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0.md"},
    {"\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1.txt"},
};

// Files that hold metadata tags, files that lack some, and a file that is no image at all.
const FixtureTree tagged = {
    {"canon.jpg", 0, tinyJpeg(TinyJpegTags{.model = "Canon EOS R5", .iso = 200})},
    {"pixel.jpg", 0, tinyJpeg(TinyJpegTags{.model = "Pixel/7"})},
    {"bare.jpg", 0, tinyJpeg("2005:06:01 12:34:56")},
    {"notes.txt"},
};

// A photo with its raw file and sidecar, another with its sidecar, and a name one of them wants.
const FixtureTree companions = {
    {"IMG_1.CR2", 3}, {"IMG_1.JPG", 1}, {"IMG_1.xmp", 2}, {"IMG_2.JPG", 5}, {"IMG_2.xmp", 4}, {"x.xmp", 6},
};

// ---- The rule sets, said once, told to each front end in its own way -------------------------

enum class LetterCase { Upper, Lower, Title, Sentence };

// The case pop-ups' items and the command line's words, in one order.
const char16_t* const caseWords[] = {u"upper", u"lower", u"title", u"sentence"};

// Whose date the prefix's date placeholders show: the date pop-up's items and the command
// line's words, in one order.
enum class DateSource { Given, Created, Modified };
const char16_t* const dateWords[] = {u"given", u"created", u"modified"};

enum class SortColumn { Name, Created, Modified, Size };

struct SortColumnInfo {
    int column;
    const char16_t* key;
};

const SortColumnInfo sortColumns[] = {
    {ItemTableModel::OriginalColumn, u"name"},
    {ItemTableModel::CreationColumn, u"created"},
    {ItemTableModel::ModificationColumn, u"modified"},
    {ItemTableModel::SizeColumn, u"size"},
};

// What the listing gives and in which order.
struct Listing {
    bool descend = false;
    bool folderRows = false;
    QString onlyExtension{};
    bool showUnmatched = false;
    QByteArrayList alsoListed{}; ///< items listed once more after the folder
    std::optional<SortColumn> sortBy{};
    bool descending = false;
    // Filters by name, hidden entries and depth.
    QStringList include{};
    QStringList exclude{};
    QString includePattern{};
    QString excludePattern{};
    bool matchCase = false;
    bool hidden = false;
    std::optional<int> maxDepth{};
    // Files and folders together; sorts within folders and by what the items hold.
    bool filesAndFolders = false;
    bool sortPerFolder = false;
    std::optional<SortBy> readSort{}; ///< a sort of the Sort menu (--sort accessed, changed, meta:TAG)
};

// The extension: kept, replaced by a text, or given a case.
using ExtensionRule = std::variant<std::monostate, QString, LetterCase>;

struct Rules {
    QString prefix{};
    qint32 prefixStart = 1;
    qint32 prefixStep = 1;
    std::optional<qint32> prefixZeros{}; ///< the fewest digits of a counter padded with zeros
    DateSource prefixDate = DateSource::Given;
    bool original = true;
    QString find{};
    QString replace{};
    bool pattern = false;
    std::optional<LetterCase> nameCase{};
    bool stripDiacritics = false;
    qint32 trimStart = 0;
    qint32 trimEnd = 0;
    QString suffix{};
    ExtensionRule extension{};
    bool countSkipped = false;
    NameSteps steps{}; ///< the chain on the old name; a row's finds share their kind and case
    bool numberPerFolder = false;
    bool skipTaken = false;
    bool ascii = false;
    bool singleExtension = false; ///< ".tar.gz" is two parts
    MatchChoice replaceMatches{}; ///< which matches the search replaces
    bool makeFolders = false;
    bool pairSidecars = false;
};

// A row the plan refuses, and why.
struct Refusal {
    QString path;     ///< its old path inside the fixture
    QString reasonId; ///< the stable id of the reason, as nominex-cli --json names it

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

void PrintTo(const Refusal& refusal, std::ostream* os)
{
    *os << refusal.path.toStdString() << " (" << refusal.reasonId.toStdString() << ')';
}

struct ParityCase {
    const char* what;
    const FixtureTree* fixture;
    Listing listing{};
    Rules rules{};
    QList<Refusal> refused{}; ///< by path
    bool apply = false;    ///< both front ends rename, each in its copy of the fixture
    /// The window saves its rules as a preset and loads it back; nominex-cli takes that preset
    /// in place of the rule options.
    bool throughPreset = false;
};

// The preset the window saves and nominex-cli reads, in the config folder both share.
const QString parityPreset = u"parity"_s;

void PrintTo(const ParityCase& c, std::ostream* os)
{
    *os << c.what;
}

QStringList commandLineOptions(const Listing& listing)
{
    QStringList options;
    if (listing.descend)
        options << u"--recursive"_s;
    if (listing.folderRows)
        options << u"--folders"_s;
    if (!listing.onlyExtension.isEmpty())
        options << u"--only-ext"_s << listing.onlyExtension;
    if (listing.showUnmatched)
        options << u"--show-unmatched"_s;
    if (listing.sortBy)
        options << u"--sort"_s << QString::fromUtf16(sortColumns[int(*listing.sortBy)].key);
    if (listing.descending)
        options << u"--reverse"_s;
    for (const QString& glob : listing.include)
        options << u"--include"_s << glob;
    for (const QString& glob : listing.exclude)
        options << u"--exclude"_s << glob;
    if (!listing.includePattern.isEmpty())
        options << u"--include-re"_s << listing.includePattern;
    if (!listing.excludePattern.isEmpty())
        options << u"--exclude-re"_s << listing.excludePattern;
    if (listing.matchCase)
        options << u"--match-case"_s;
    if (listing.hidden)
        options << u"--hidden"_s;
    if (listing.maxDepth)
        options << u"--max-depth"_s << QString::number(*listing.maxDepth);
    if (listing.filesAndFolders)
        options << u"--files-and-folders"_s;
    if (listing.sortPerFolder)
        options << u"--sort-per-folder"_s;
    if (listing.readSort) {
        const auto* status = std::get_if<StatusKey>(&*listing.readSort);
        const auto* metadata = std::get_if<MetadataKey>(&*listing.readSort);
        options << u"--sort"_s
                << (status ? (*status == StatusKey::Accessed ? u"accessed"_s : u"changed"_s) : u"meta:"_s + metadata->tag);
    }
    return options;
}

QStringList commandLineOptions(const Rules& rules)
{
    QStringList options;
    const auto word = [](LetterCase c) { return QString::fromUtf16(caseWords[int(c)]); };
    if (!rules.prefix.isEmpty())
        options << u"--prefix"_s << rules.prefix;
    if (rules.prefixStart != 1)
        options << u"--prefix-start"_s << QString::number(rules.prefixStart);
    if (rules.prefixStep != 1)
        options << u"--prefix-step"_s << QString::number(rules.prefixStep);
    if (rules.prefixZeros)
        options << u"--prefix-zeros=%1"_s.arg(*rules.prefixZeros);
    if (rules.prefixDate != DateSource::Given)
        options << u"--prefix-date"_s << QString::fromUtf16(dateWords[int(rules.prefixDate)]);
    if (!rules.original)
        options << u"--no-original"_s;
    if (!rules.find.isEmpty())
        options << u"--find"_s << rules.find << u"--replace"_s << rules.replace;
    if (!rules.find.isEmpty() && rules.replaceMatches != MatchChoice())
        options << rules.replaceMatches.optionText().split(u' ');
    if (rules.pattern)
        options << u"--regex"_s;
    if (rules.nameCase)
        options << u"--case"_s << word(*rules.nameCase);
    if (rules.stripDiacritics)
        options << u"--strip-diacritics"_s;
    if (rules.trimStart != 0)
        options << u"--trim-start"_s << QString::number(rules.trimStart);
    if (rules.trimEnd != 0)
        options << u"--trim-end"_s << QString::number(rules.trimEnd);
    if (!rules.suffix.isEmpty())
        options << u"--suffix"_s << rules.suffix;
    if (const auto* typed = std::get_if<QString>(&rules.extension))
        options << u"--ext"_s << *typed;
    if (const auto* cased = std::get_if<LetterCase>(&rules.extension))
        options << u"--ext-case"_s << word(*cased);
    if (rules.countSkipped)
        options << u"--count-skipped"_s;
    // The steps, in order; --regex and --ignore-case say what every find of the command line is.
    for (const NameStep& step : rules.steps) {
        if (const auto* find = std::get_if<FindStep>(&step)) {
            options << u"--find"_s << find->find << u"--replace"_s << find->replace;
            if (find->matches != MatchChoice())
                options << find->matches.optionText().split(u' ');
            if (find->pattern && !options.contains(u"--regex"_s))
                options << u"--regex"_s;
            if (find->pattern && find->considerCase && !options.contains(u"--match-case"_s))
                options << u"--match-case"_s;
            if (!find->pattern && !find->considerCase && !options.contains(u"--ignore-case"_s))
                options << u"--ignore-case"_s;
        }
        if (const auto* insert = std::get_if<InsertStep>(&step))
            options << u"--insert"_s << u"%1:%2"_s.arg(insert->position).arg(insert->text);
        if (const auto* remove = std::get_if<RemoveStep>(&step))
            options << u"--remove"_s << u"%1:%2"_s.arg(remove->position).arg(remove->count);
        if (const auto* overwrite = std::get_if<OverwriteStep>(&step))
            options << u"--overwrite"_s << u"%1:%2"_s.arg(overwrite->position).arg(overwrite->text);
    }
    if (rules.numberPerFolder)
        options << u"--number-per-folder"_s;
    if (rules.skipTaken)
        options << u"--skip-taken"_s;
    if (rules.ascii)
        options << u"--ascii"_s;
    if (rules.singleExtension)
        options << u"--single-ext"_s;
    if (rules.makeFolders)
        options << u"--make-folders"_s;
    if (rules.pairSidecars)
        options << u"--pair-sidecars"_s;
    return options;
}

// The listing options the window reads when it lists a folder.
void setListing(Ui::MainWindow& ui, const Listing& listing)
{
    ui.descend_all->setChecked(listing.descend);
    ui.folder_rows->setChecked(listing.folderRows);
    ui.filter_extensions->setText(listing.onlyExtension);
    ui.show_unmatched->setChecked(listing.showUnmatched);
    ui.filter_include->setText(listing.include.join(u' '));
    ui.filter_exclude->setText(listing.exclude.join(u' '));
    ui.filter_include_re->setText(listing.includePattern);
    ui.filter_exclude_re->setText(listing.excludePattern);
    ui.filter_match_case->setChecked(listing.matchCase);
    ui.list_hidden->setChecked(listing.hidden);
    ui.max_depth->setValue(listing.maxDepth.value_or(-1));
}

void setRules(Ui::MainWindow& ui, const Rules& rules)
{
    ui.prefix->setText(rules.prefix);
    ui.prefix_start_num->setText(QString::number(rules.prefixStart));
    ui.prefix_ai_counter->setText(QString::number(rules.prefixStep));
    ui.prefix_add_leading_zeros->setChecked(rules.prefixZeros.has_value());
    ui.prefix_add_leading_zeros_min->setText(QString::number(rules.prefixZeros.value_or(0)));
    ui.prefix_date_to_use->setCurrentIndex(int(rules.prefixDate));
    ui.inc_original_name->setChecked(rules.original);
    ui.search_1->setText(rules.find);
    ui.replace_1->setText(rules.replace);
    (rules.pattern ? ui.snr_type_1_pattern : ui.snr_type_1_literal)->setChecked(true);
    ui.change_case->setChecked(rules.nameCase.has_value());
    if (rules.nameCase)
        ui.the_case->setCurrentIndex(int(*rules.nameCase));
    ui.orig_strip_diacriticals->setChecked(rules.stripDiacritics);
    ui.trim_start->setText(QString::number(rules.trimStart));
    ui.trim_end->setText(QString::number(rules.trimEnd));
    ui.suffix->setText(rules.suffix);
    if (const auto* typed = std::get_if<QString>(&rules.extension)) {
        ui.extension_matrix_typed->setChecked(true);
        ui.extension->setText(*typed);
    } else if (const auto* cased = std::get_if<LetterCase>(&rules.extension)) {
        ui.extension_matrix_case->setChecked(true);
        ui.ext_case->setCurrentIndex(int(*cased));
    } else {
        ui.extension_matrix_keep->setChecked(true);
    }
    ui.count_skipped->setChecked(rules.countSkipped);
    ui.number_per_folder->setChecked(rules.numberPerFolder);
    ui.skip_taken->setChecked(rules.skipTaken);
    ui.ascii->setChecked(rules.ascii);
    ui.extension_box->findChild<QCheckBox*>(u"double_extensions"_s)->setChecked(!rules.singleExtension);
    // As a user's choice, which the window hands on to its rules.
    auto* matches = ui.name_box->findChild<MatchChoiceBox*>(u"replace_matches"_s);
    matches->setChoice(rules.replaceMatches);
    Q_EMIT matches->choiceChanged();
    ui.skip_taken->window()->findChild<QCheckBox*>(u"make_folders"_s)->setChecked(rules.makeFolders);
}

// ---- What each front end shows ----------------------------------------------------------------

// One row as a front end shows it. A front end that does not give a field yet leaves it absent.
struct ShownRow {
    QString folder; ///< the row's folder inside the fixture, ending with "/" ("" at the top)
    QString original;
    QString newName;
    bool include = false;
    std::optional<bool> refused{}; ///< refused by the plan, or failed when applied
    std::optional<QString> reason{};
    std::optional<QString> reasonId{};

    friend bool operator==(const ShownRow&, const ShownRow&) = default;
};

void PrintTo(const ShownRow& row, std::ostream* os)
{
    const auto optional = [os](const char* label, const auto& value) {
        if (value)
            *os << ", " << label << '=' << testing::PrintToString(*value);
    };
    *os << '{' << testing::PrintToString(QString(row.folder + row.original)) << " -> "
        << testing::PrintToString(row.newName) << (row.include ? "" : ", left out");
    optional("refused", row.refused);
    optional("reason", row.reason);
    optional("reason_id", row.reasonId);
    *os << '}';
}

QString folderInside(const QString& location, const QString& root)
{
    return location.startsWith(root) ? location.mid(root.size()) : location;
}

// Drops, row by row, each field that one of the lists does not give: what both front ends say
// is compared, and a field joins the comparison as soon as both give it.
void keepCommonFields(QList<ShownRow>& a, QList<ShownRow>& b)
{
    const auto keepCommon = [](auto& x, auto& y) {
        if (!x || !y) {
            x.reset();
            y.reset();
        }
    };
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        keepCommon(a[i].refused, b[i].refused);
        keepCommon(a[i].reason, b[i].reason);
        keepCommon(a[i].reasonId, b[i].reasonId);
    }
}

// Checks the refusals of the table against those a front end shows, as far as it shows them:
// which rows, and their reasons' ids where it gives them.
void expectRefusals(const QList<ShownRow>& rows, QList<Refusal> expected, const char* frontEnd)
{
    if (rows.isEmpty() || !rows.front().refused)
        return;
    const bool givesIds = rows.front().reasonId.has_value();
    QList<Refusal> shown;
    for (const ShownRow& row : rows)
        if (row.refused.value_or(false))
            shown.append({row.folder + row.original, givesIds ? row.reasonId.value_or(QString()) : QString()});
    std::stable_sort(shown.begin(), shown.end(), [](const Refusal& a, const Refusal& b) { return a.path < b.path; });
    if (!givesIds)
        for (Refusal& refusal : expected)
            refusal.reasonId.clear();
    EXPECT_EQ(shown, expected) << frontEnd;
}

// The rows of nominex-cli's JSON; the fields it does not give stay absent.
QList<ShownRow> commandLineRows(const QByteArray& json, const QString& root)
{
    static const QStringList notDone = {u"refused"_s, u"failed"_s};
    QList<ShownRow> rows;
    for (const QJsonValue& value : QJsonDocument::fromJson(json).array()) {
        const QJsonObject row = value.toObject();
        ShownRow shown{folderInside(row.value(u"location"_s).toString(), root), row.value(u"original"_s).toString(),
                       row.value(u"new"_s).toString(), row.value(u"include"_s).toBool()};
        if (row.contains(u"status"_s))
            shown.refused = notDone.contains(row.value(u"status"_s).toString());
        if (row.contains(u"reason"_s))
            shown.reason = row.value(u"reason"_s).toString();
        if (row.contains(u"reason_id"_s))
            shown.reasonId = row.value(u"reason_id"_s).toString();
        rows.append(shown);
    }
    return rows;
}

// The copies of a fixture: the window's, and nominex-cli's when both rename. Their folders have
// one name, which a placeholder may put into the new names.
const QString windowCopy = u"window/fixture"_s;
const QString cliCopy = u"cli/fixture"_s;

// The copy nominex-cli lists: its own when it renames, else the window's, so that both see the
// same birth times (which no program can set, and which two copies made one after the other
// do not share).
QString commandLineCopy(const ParityCase& c)
{
    return c.apply ? cliCopy : windowCopy;
}

// Whether the plan moves some item, so that a rename changes the disk.
bool movesSomething(const QList<ShownRow>& rows)
{
    return std::any_of(rows.cbegin(), rows.cend(), [](const ShownRow& r) {
        return r.include && r.newName != r.original && !r.refused.value_or(false);
    });
}

class FrontEndParity : public WindowFixture, public testing::WithParamInterface<ParityCase> {
protected:
    // The window needs the real scripts for a pattern search and the removal of accents.
    FrontEndParity() : WindowFixture(TestBundle::standard()) {}

    // Runs one of the window's commands and waits until its work is done; true when it went
    // through. The only place that knows how the window's work ends.
    bool windowRuns(const std::function<bool()>& command) { return awaitJob(command()); }

    QString root(const QString& copy) const { return fixtures.path(copy) + u'/'; }

    // Lists, orders and names the fixture in the window, as a user would.
    void nameInWindow(const ParityCase& c)
    {
        setListing(ui(), c.listing);
        layer->orderControls().filesAndFoldersBox().setChecked(c.listing.filesAndFolders);
        layer->orderControls().perFolderBox().setChecked(c.listing.sortPerFolder);
        layer->orderControls().pairCompanionsBox().setChecked(c.rules.pairSidecars);
        // Before the listing, whose extension filter splits names as this box says.
        ui().extension_box->findChild<QCheckBox*>(u"double_extensions"_s)->setChecked(!c.rules.singleExtension);
        ASSERT_TRUE(windowRuns([&] { return layer->chooseFolder(fixtures.path(windowCopy)); }));
        for (const QByteArray& item : c.listing.alsoListed)
            ASSERT_TRUE(windowRuns([&] {
                return layer->addPaths({root(windowCopy) + fileNameToText(item)}, table().numberOfRows());
            }));
        if (c.listing.sortBy) {
            // A header's first click sorts ascending, a second one descending.
            QHeaderView* header = ui().fileTable->horizontalHeader();
            for (int click = 0; click < (c.listing.descending ? 2 : 1); ++click)
                Q_EMIT header->sectionClicked(sortColumns[int(*c.listing.sortBy)].column);
        }
        if (c.listing.readSort) {
            layer->orderControls().setDescending(c.listing.descending);
            ASSERT_TRUE(windowRuns([&] {
                layer->orderControls().sortBy(*c.listing.readSort);
                return layer->busy();
            }));
        }
        setRules(ui(), c.rules);
        layer->stepList().setSteps(c.rules.steps);
        if (c.throughPreset) {
            ASSERT_EQ(layer->presetMenu().save(parityPreset), std::nullopt);
            setRules(ui(), Rules{});
            layer->stepList().setSteps({});
            ASSERT_EQ(layer->presetMenu().load(parityPreset), std::nullopt);
        }
        ASSERT_TRUE(windowRuns([&] { return layer->updateNames(); }));
    }

    QList<ShownRow> windowRows() const
    {
        QList<ShownRow> rows;
        const ItemRecords& records = layer->table().records();
        for (qsizetype i = 0; i < records.size(); ++i) {
            const ItemRecord& record = records[i];
            const RowMark& mark = layer->table().mark(i);
            rows.append({folderInside(record.location, root(windowCopy)), record.original, record.newName,
                         record.include, mark.kind == RowMark::Refused, mark.reason,
                         QString(reasonKey(mark.reasonId))});
        }
        return rows;
    }

    // One run of nominex-cli over its copy of the fixture, with the same rules.
    QList<ShownRow> commandLineRun(const ParityCase& c) const
    {
        QStringList arguments = commandLineOptions(c.listing)
            + (c.throughPreset ? QStringList{u"--preset"_s, parityPreset} : commandLineOptions(c.rules));
        const QString copy = commandLineCopy(c);
        arguments << u"--json"_s << u"--all"_s << fixtures.path(copy);
        for (const QByteArray& item : c.listing.alsoListed)
            arguments << root(copy) + fileNameToText(item);
        if (c.apply)
            arguments << u"--apply"_s;
        QProcess process;
        process.start(QStringLiteral(NOMINEX_CLI), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        const QByteArray errors = process.readAllStandardError();
        EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
        return commandLineRows(process.readAllStandardOutput(), root(copy));
    }

    FixtureFolder fixtures;
};

TEST_P(FrontEndParity, BothFrontEndsShowTheSameRows)
{
    const ParityCase& c = GetParam();
    ASSERT_TRUE(fixtures.make(windowCopy, *c.fixture));
    if (c.apply) {
        ASSERT_TRUE(fixtures.make(cliCopy, *c.fixture));
    }
    const QStringList before = fixtures.contents(windowCopy);

    ASSERT_NO_FATAL_FAILURE(nameInWindow(c));
    QList<ShownRow> window = windowRows();
    const bool moves = movesSomething(window);
    QList<ShownRow> commandLine = commandLineRun(c);

    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(std::any_of(window.cbegin(), window.cend(), [](const ShownRow& r) { return r.newName != r.original; }))
        << "the rules change some name";
    expectRefusals(window, c.refused, "the window");
    expectRefusals(commandLine, c.refused, "nominex-cli");
    keepCommonFields(window, commandLine);
    EXPECT_EQ(window, commandLine);

    if (c.apply) {
        windowRuns([&] { return layer->renameItems(); });
        EXPECT_EQ(fixtures.contents(windowCopy) != before, moves) << "the window renames as its plan says";
        EXPECT_EQ(fixtures.contents(windowCopy), fixtures.contents(cliCopy));
    }
}

// With "a.txt" a name of 255 bytes, the longest there can be; with "sub.txt" one past it.
QString longPrefix()
{
    return QString(250, u'x');
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrontEndParity,
    testing::Values(
        // Orders: the counter follows the rows, so every order shows in the new names.
        ParityCase{"listing order, numbered", &sortable, {}, {.prefix = u"«#» "_s}},
        ParityCase{"by name, ascending", &sortable, {.sortBy = SortColumn::Name}, {.prefix = u"«#» "_s}},
        ParityCase{"by name, descending", &sortable, {.sortBy = SortColumn::Name, .descending = true},
                   {.prefix = u"«#» "_s}},
        ParityCase{"by creation, ascending", &sortable, {.sortBy = SortColumn::Created}, {.prefix = u"«#» "_s}},
        ParityCase{"by creation, descending", &sortable, {.sortBy = SortColumn::Created, .descending = true},
                   {.prefix = u"«#» "_s}},
        ParityCase{"by modification, ascending, ties kept in order", &sortable, {.sortBy = SortColumn::Modified},
                   {.prefix = u"«#» "_s}},
        ParityCase{"by modification, descending, ties kept in order", &sortable,
                   {.sortBy = SortColumn::Modified, .descending = true}, {.prefix = u"«#» "_s}},
        ParityCase{"by size, ascending, ties kept in order", &sortable, {.sortBy = SortColumn::Size},
                   {.prefix = u"«#» "_s}},
        ParityCase{"by size, descending, ties kept in order", &sortable,
                   {.sortBy = SortColumn::Size, .descending = true}, {.prefix = u"«#» "_s}},

        // Collisions and repeats: numbered apart, or kept by the item that stays.
        ParityCase{"a name that stays is kept by its own item", &clashing, {}, {.nameCase = LetterCase::Lower},
                   {{u"ABC"_s, u"name-taken"_s}}},
        ParityCase{"a replacement onto a listed name that stays is refused", &clashing, {},
                   {.find = u"1"_s, .replace = u"2"_s}, {{u"a1.txt"_s, u"name-taken"_s}}},

        // Refusals.
        ParityCase{"an empty name and names that would hide their items; repeats of empty stems numbered", &clashing,
                   {}, {.original = false},
                   {{u"ABC"_s, u"empty-name"_s}, {u"Photo.JPG"_s, u"becomes-hidden"_s},
                    {u"a1.txt"_s, u"becomes-hidden"_s}, {u"x.jpg"_s, u"becomes-hidden"_s}},
                   true},
        ParityCase{"a name taken by a folder that stays", &crowded, {}, {.extension = u""_s},
                   {{u"sub.txt"_s, u"name-taken"_s}}},
        ParityCase{"a name taken by a row left out", &crowded, {.onlyExtension = u"txt"_s, .showUnmatched = true},
                   {.extension = u"md"_s}, {{u"a.txt"_s, u"name-taken"_s}}, true},
        ParityCase{"a name too long, beside names of 255 bytes and fewer", &crowded, {}, {.prefix = longPrefix()},
                   {{u"long.txt"_s, u"name-too-long"_s}, {u"sub.txt"_s, u"name-too-long"_s}}, true},
        ParityCase{"a slash in the name", &crowded, {}, {.prefix = u"x/"_s},
                   {{u"ABC"_s, u"slash-in-name"_s}, {u"a.md"_s, u"slash-in-name"_s}, {u"a.txt"_s, u"slash-in-name"_s},
                    {u"long.txt"_s, u"slash-in-name"_s}, {u"sub.txt"_s, u"slash-in-name"_s}},
                   true},
        ParityCase{"an item listed twice is one row", &crowded, {.alsoListed = {"a.txt", "./sub/../a.txt"}},
                   {.nameCase = LetterCase::Upper}, {}, true},

        // Chains and cycles.
        ParityCase{"a chain, each onto the next one's name", &numbered, {},
                   {.prefix = u"«#»"_s, .prefixStart = 2, .original = false}, {}, true},
        ParityCase{"a cycle, two files swap names", &swapped, {},
                   {.prefix = u"«#»"_s, .prefixStart = 2, .prefixStep = -1, .original = false}, {}, true},

        // Descent and folder rows.
        ParityCase{"files of every depth", &nested, {.descend = true}, {.nameCase = LetterCase::Upper}, {}, true},
        ParityCase{"folders of every depth", &nested, {.descend = true, .folderRows = true},
                   {.nameCase = LetterCase::Lower}, {}, true},
        ParityCase{"the top folders", &nested, {.folderRows = true}, {.prefix = u"«#»-"_s}},
        ParityCase{"a folder listed again beside its parent", &crowded, {.alsoListed = {"sub"}},
                   {.nameCase = LetterCase::Upper}},
        ParityCase{"files of every depth, numbered by folder", &nested, {.descend = true},
                   {.prefix = u"«ƒ» «#» "_s}},

        // Names that are not UTF-8.
        ParityCase{"bytes that are not UTF-8 keep through a change of case", &undecodable, {},
                   {.nameCase = LetterCase::Upper}, {}, true},
        ParityCase{"bytes that are not UTF-8 beside accents taken off", &undecodable, {},
                   {.stripDiacritics = true, .extension = LetterCase::Lower}},

        // Changes of case.
        ParityCase{"upper case", &lettered, {}, {.nameCase = LetterCase::Upper}},
        ParityCase{"lower case", &lettered, {}, {.nameCase = LetterCase::Lower}},
        ParityCase{"title case", &lettered, {}, {.nameCase = LetterCase::Title}},
        ParityCase{"sentence case", &lettered, {}, {.nameCase = LetterCase::Sentence}, {}, true},

        // The extension.
        ParityCase{"a new extension", &extensions, {}, {.extension = u"jpg"_s}},
        ParityCase{"only one extension, typed with its dot", &extensions, {.onlyExtension = u".jpg"_s},
                   {.prefix = u"p_"_s}},
        ParityCase{"the extension removed", &extensions, {}, {.extension = u""_s}},
        ParityCase{"extensions in lower case", &extensions, {}, {.extension = LetterCase::Lower}, {}, true},
        ParityCase{"extensions in upper case", &extensions, {}, {.extension = LetterCase::Upper}},

        // Counters beside rows left out.
        ParityCase{"rows left out do not count", &crowded, {.onlyExtension = u"txt"_s, .showUnmatched = true},
                   {.prefix = u"«#»-"_s}},
        ParityCase{"rows left out count", &crowded, {.onlyExtension = u"txt"_s, .showUnmatched = true},
                   {.prefix = u"«#»-"_s, .countSkipped = true}},
        ParityCase{"counters padded with zeros, counting down, beside a trimmed name and a suffix", &crowded, {},
                   {.prefix = u"«#»_"_s, .prefixStart = 10, .prefixStep = -3, .prefixZeros = 3, .trimStart = 1,
                    .trimEnd = 1, .suffix = u" («#»)"_s}},

        // Dates: the modification times the fixture sets, so that both front ends show the same.
        ParityCase{"the modification date in the prefix", &sortable, {},
                   {.prefix = u"«YYYY-MM-DD» «date %H.%M» "_s, .prefixDate = DateSource::Modified}},

        // A search.
        ParityCase{"a pattern search, case ignored", &sortable, {},
                   {.find = u"^FILE(\\d+)"_s, .replace = u"n$1"_s, .pattern = true}},
        ParityCase{"a literal search, case kept", &sortable, {}, {.find = u"file"_s, .replace = u"doc"_s}, {}, true},

        // Filters by name, hidden entries and depth.
        ParityCase{"name globs, case ignored", &extensions, {.include = {u"*.jpg"_s, u"*.md"_s}, .exclude = {u"x*"_s}},
                   {.prefix = u"«#»_"_s}},
        ParityCase{"a name glob, case considered, the rows left out shown", &extensions,
                   {.showUnmatched = true, .include = {u"*.jpg"_s}, .matchCase = true}, {.prefix = u"«#»_"_s}, {},
                   true},
        ParityCase{"name patterns", &extensions, {.includePattern = u"^[a-p]"_s, .excludePattern = u"md$"_s},
                   {.nameCase = LetterCase::Lower}},
        ParityCase{"an extension of another case", &extensions, {.onlyExtension = u"JPG"_s}, {.prefix = u"p_"_s}},
        ParityCase{"hidden items of every depth", &nested, {.descend = true, .hidden = true},
                   {.nameCase = LetterCase::Upper}, {}, true},
        ParityCase{"one level of subfolders", &nested, {.maxDepth = 1}, {.prefix = u"d_"_s}},
        ParityCase{"folders of one level, filtered by name", &nested,
                   {.folderRows = true, .include = {u"*er"_s}, .maxDepth = 1}, {.prefix = u"d_"_s}},

        // A chain of steps on the old name.
        ParityCase{"finds, an insert, a removal and an overwrite, before the case", &lettered, {},
                   {.nameCase = LetterCase::Upper,
                    .steps = {FindStep{u"e"_s, u"3"_s}, InsertStep{0, u"["_s}, RemoveStep{-2, 1},
                              OverwriteStep{1, u"_"_s}, FindStep{u"_"_s, u"-"_s}}},
                   {}, true},
        ParityCase{"pattern steps after the pattern search", &sortable, {},
                   {.find = u"(\\d+)"_s, .replace = u"<$1>"_s, .pattern = true,
                    .steps = {FindStep{u"[AEIOU]"_s, u"*"_s, true, false}, InsertStep{-1, u"~"_s}}}},
        ParityCase{"literal finds ignoring case, positions from the end", &lettered, {},
                   {.steps = {FindStep{u"E"_s, u"#"_s, false, false}, RemoveStep{-1, 1}, InsertStep{-2, u"+"_s}}},
                   {}, true},

        // Ways of counting, and names in plain ASCII.
        ParityCase{"files of two folders, counted in each from the start", &twoFolders, {.descend = true},
                   {.prefix = u"«#» "_s, .numberPerFolder = true}},
        ParityCase{"a number an item left out holds is passed over", &partlyNumbered, {.onlyExtension = u"txt"_s},
                   {.prefix = u"«#»"_s, .original = false, .extension = u"md"_s, .skipTaken = true}, {}, true},
        ParityCase{"names of other scripts spelled in plain ASCII after a change of case", &otherScripts, {},
                   {.nameCase = LetterCase::Title, .ascii = true}, {}, true},
        ParityCase{"bytes that are not UTF-8 keep beside the ASCII spelling", &undecodable, {}, {.ascii = true}},

        // Metadata: each file's own tags; a file that lacks one keeps its name, refused.
        ParityCase{"metadata tags, and files that lack them", &tagged, {},
                   {.prefix = u"«meta:Model» «#» "_s, .suffix = u" ISO «meta:ISO»"_s},
                   {{u"bare.jpg"_s, u"metadata-missing"_s}, {u"notes.txt"_s, u"metadata-missing"_s},
                    {u"pixel.jpg"_s, u"metadata-missing"_s}},
                   true},

        // A preset saved in the window, loaded back there and taken by nominex-cli.
        ParityCase{"a preset of counters, a case, steps and an extension's case", &lettered, {},
                   {.prefix = u"«#»_"_s, .prefixStart = 3, .prefixZeros = 2, .nameCase = LetterCase::Title,
                    .suffix = u" v«#»"_s, .extension = LetterCase::Lower,
                    .steps = {FindStep{u"e"_s, u"3"_s}, InsertStep{0, u"["_s}}},
                   {}, true, true},
        ParityCase{"a preset of a pattern search and a new extension", &sortable, {},
                   {.find = u"(\\d+)"_s, .replace = u"<$1>"_s, .pattern = true, .extension = u"txt"_s,
                    .numberPerFolder = true},
                   {}, false, true},
        // The ASCII spellings of the placeholders, typed in the window as on the command line.
        ParityCase{"ASCII placeholders", &nested, {.descend = true},
                   {.prefix = u"{#}-{folder} "_s, .suffix = u" {draft}"_s}},
        // Double extensions, the capital of an extension's case, folders without extensions.
        ParityCase{"double extensions in upper case, whole", &archives, {}, {.extension = LetterCase::Upper}, {}, true},
        ParityCase{"double extensions replaced whole", &archives, {}, {.extension = u"zip"_s}},
        ParityCase{"double extensions as two parts", &archives, {},
                   {.extension = LetterCase::Upper, .singleExtension = true}},
        ParityCase{"extensions in title case", &archives, {}, {.extension = LetterCase::Title}},
        ParityCase{"folders have no extension", &archives, {.folderRows = true}, {.suffix = u" (old)"_s}, {}, true},
        ParityCase{"a pattern sees a folder's whole name", &archives, {.folderRows = true},
                   {.find = u"\\."_s, .replace = u"_"_s, .pattern = true}},

        // Every date token of a prefix.
        ParityCase{"four date tokens in a prefix", &sortable, {},
                   {.prefix = u"«date %d»-«date %Y» «date %H»h«date %M» "_s, .prefixDate = DateSource::Modified}},

        // A name an item that stays holds: the same refusal whether that item is listed or not.
        ParityCase{"two rows onto the name of a listed item that stays", &heldName, {},
                   {.find = u"^[ab]$"_s, .replace = u"123"_s, .pattern = true}, {{u"a.txt"_s, u"name-taken"_s}}, true},
        ParityCase{"two rows onto the name of an item not listed", &heldName, {.exclude = {u"1*"_s}},
                   {.find = u"^[ab]$"_s, .replace = u"123"_s, .pattern = true}, {{u"a.txt"_s, u"name-taken"_s}}, true},
        // What a pattern's replacement makes, and which matches a find replaces.
        ParityCase{"a replacement keeps @ and $HOME as text and pads and adds to a group", &sortable, {},
                   {.find = u"(\\d+)"_s, .replace = u"@$HOME-{1+1:03}"_s, .pattern = true}, {}, true},
        ParityCase{"the last match of the search, the second of a step", &lettered, {},
                   {.find = u"e"_s, .replace = u"3"_s, .pattern = true,
                    .steps = {FindStep{u"[aeiou]"_s, u"_"_s, true, false, MatchChoice::only(2)}},
                    .replaceMatches = MatchChoice::limit(-1)},
                   {}, true},
        // New names that make folders; none that leads out of the listed folder.
        ParityCase{"a counted prefix that makes a folder", &numbered, {},
                   {.prefix = u"sorted/«#»-"_s, .makeFolders = true}, {}, true},
        ParityCase{"a way out of the listed folder is refused", &numbered, {},
                   {.prefix = u"../"_s, .makeFolders = true},
                   {{u"1.txt"_s, u"dot-folder-name"_s}, {u"2.txt"_s, u"dot-folder-name"_s},
                    {u"3.txt"_s, u"dot-folder-name"_s}}},
        // Companion files, sorts that read the items, files and folders together.
        ParityCase{"companion files take one counter value and one name", &companions, {},
                   {.prefix = u"«#» "_s, .pairSidecars = true}, {}, true},
        ParityCase{"a companion's name taken keeps its whole group", &companions, {.include = {u"IMG*"_s}},
                   {.find = u"IMG_2"_s, .replace = u"x"_s, .pairSidecars = true},
                   {{u"IMG_2.JPG"_s, u"companion-refused"_s}, {u"IMG_2.xmp"_s, u"name-taken"_s}}, true},
        ParityCase{"files and folders in one batch", &nested, {.descend = true, .filesAndFolders = true},
                   {.prefix = u"«#»-"_s}, {}, true},
        ParityCase{"by name, descending, within each folder", &nested,
                   {.descend = true, .sortBy = SortColumn::Name, .descending = true, .sortPerFolder = true},
                   {.prefix = u"«#» "_s}},
        ParityCase{"by the time last read", &sortable, {.readSort = StatusKey::Accessed}, {.prefix = u"«#» "_s}},
        ParityCase{"by the time last read, descending, within each folder", &twoFolders,
                   {.descend = true, .descending = true, .sortPerFolder = true, .readSort = StatusKey::Accessed},
                   {.prefix = u"«#» "_s}},
        ParityCase{"by the time last changed", &sortable, {.readSort = StatusKey::Changed}, {.prefix = u"«#» "_s}},
        ParityCase{"by a metadata tag, files without it first", &tagged, {.readSort = MetadataKey{u"ISO"_s}},
                   {.prefix = u"«#» "_s}},

        // An extension filter takes a double extension whole, and its last part either way.
        ParityCase{"a double extension as the extension filter", &archives, {.onlyExtension = u"TAR.gz"_s},
                   {.prefix = u"p_"_s}},
        ParityCase{"the last part of a double extension as the filter, as two parts", &archives,
                   {.onlyExtension = u"gz"_s}, {.prefix = u"p_"_s, .singleExtension = true}},
        // A number held in the subfolder a row moves into is passed over.
        ParityCase{"a number held in the subfolder a row moves into is passed over", &numberedIntoSorted, {},
                   {.prefix = u"sorted/«#»-"_s, .skipTaken = true, .makeFolders = true}, {}, true}));

} // namespace
