// VOKApplication: the renaming engine, one object that lives as long as the program.
#pragma once

#include "engine/DateTextCache.h"
#include "engine/DuplicateCheckList.h"
#include "engine/MetadataPlaceholders.h"
#include "engine/NameSplit.h"
#include "engine/NamingRun.h"
#include "engine/RenameRules.h"
#include "items/ItemInformation.h"
#include "items/ItemList.h"
#include "platform/Controls.h"
#include "platform/DateFormatter.h"
#include "platform/Date.h"
#include "platform/DirectoryListing.h"
#include "platform/FileAttributes.h"
#include "platform/ItemRecord.h"
#include "platform/ConfinedScript.h"
#include "platform/Value.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

class Bundle;
class ListedNames;
struct FinderInfo;
class CompiledScript;
struct Notification;

/// What a text's date placeholders make of it depends on.
enum class DateDependence {
    None,   ///< it holds none: the text stays as it is for every date
    Day,    ///< layout tokens alone: the same text for every moment of a local calendar day
    Moment, ///< a free-form token, whose format may write any part of the moment
};

/// The three numbers `addLeadingZeros` reads, in their list order.
struct LeadingZerosArgs {
    qint32 value = 0;
    qint32 referenceValue = 0;
    qint32 minimumDigits = 0;
    /// The first three entries read as integers; throws Exception (NSRangeException) for a
    /// shorter list.
    static LeadingZerosArgs fromList(const ValueList& list);
};

/// The six values `generateNewName` reads, in their list order.
struct NewNameArgs {
    QString oldName;
    qint32 rowCount = 0;
    bool uniquenessCheck = false;
    QString location;
    std::optional<Date> prefixDate; ///< nothing leaves the prefix's date placeholders as they are
    std::optional<Date> suffixDate; ///< likewise for the suffix
    ItemKind kind = ItemKind::File;  ///< beside the six: a folder's name has no extension
    /// The first six entries with the text, integer, boolean and date readings; throws
    /// Exception (NSRangeException) for a shorter list.
    static NewNameArgs fromList(const ValueList& list);
};

/// The eleven values `makeReplacementNames` reads, in their list order.
struct ReplacementNamesArgs {
    QString progressTextAfter;     ///< 0: placed after the text at position 5
    std::optional<Date> givenDate; ///< 1: the date of date choice 1
    QString superMessage;          ///< 2: the upper progress line
    QString progressTextBefore;    ///< 3: before the row number
    QString progressTextBetween;   ///< 4: between the row number and the row count
    QString progressTextAfterCount; ///< 5: after the row count
    QString progressTextEnd;       ///< 6: at the end
    qint32 prefixDateChoice = 0;   ///< 7
    qint32 suffixDateChoice = 0;   ///< 8
    qint32 rowCount = 0;           ///< 9: rows to name, from row 0
    bool skippedRowsAdvanceCounters = false; ///< 10
    /// The first eleven entries with their readings; throws Exception (NSRangeException) for a
    /// shorter list.
    static ReplacementNamesArgs fromList(const ValueList& list);
};

/// A visible entry of a folder with what the listing read of it ahead of its walk.
struct ListedEntry {
    DirectoryEntry entry;
    std::optional<FileStatus> status; ///< of an entry that cannot be a folder; nothing: not there
    bool statusRead = false;          ///< whether `status` was read
    /// Whether `status` holds the dates and size; without, it holds the identity the listing
    /// gave and the Finder codes only.
    bool dated = true;
};

/// When the engine compiles the bundle's scripts perl.scpt and exif_info.scpt.
enum class ScriptLoading {
    AtCreation, ///< both while the engine is created, so that a broken bundle stops it at once
    /// Each when a call first needs it: a job that strips no marks and reads no capture dates
    /// never starts an interpreter.
    OnFirstUse,
};

/// The engine: rename settings, text transforms, date placeholders, name generation, batch
/// naming with preview and progress, and (items/*.cpp) the item and file methods.
/// Its own methods run on the main thread and talk to the window solely through the
/// control protocols; the pipeline functions that take it const (listRows, nameRows,
/// checkUserCode) may run on any thread, since its scripts serialize their calls.
class VOKApplication {
public:
    /// Loads perl.scpt, then exif_info.scpt, from `bundle` and runs exif_info's "init".
    /// Throws Exception (NSGenericException) naming the script that cannot be loaded, or
    /// (NSInvalidArgumentException) when the bundle has no such script.
    /// With ScriptLoading::OnFirstUse, `perl` and `exif_info` stay empty until the first call
    /// that needs one loads it (exif_info with its "init"); that call throws what creation
    /// would have thrown, and `bundle` must outlive the engine.
    explicit VOKApplication(const Bundle& bundle, ScriptLoading loading = ScriptLoading::AtCreation);
    /// The same with the bundle of the running program.
    explicit VOKApplication(ScriptLoading loading = ScriptLoading::AtCreation);
    ~VOKApplication();
    VOKApplication(const VOKApplication&) = delete;
    VOKApplication& operator=(const VOKApplication&) = delete;

    // ---- Rename settings (engine/RenameSettings.cpp) ----

    /// Reads the 24 rule values from the controls and stores them with setConstantData.
    void getConstantData();
    /// Stores a 24-value rename settings list into the settings fields; entries past 23 are
    /// ignored. Throws Exception (NSRangeException) for a shorter list.
    void setConstantData(const ValueList& settings);
    /// The 24-value list the controls give now, without storing it.
    ValueList constantDataFromControls() const;
    /// The rules the controls give now, with the date pop-ups' choices: what a batch started
    /// now would name by. Case pop-ups are read by the names their items carry.
    RenameRules rulesFromControls() const;
    /// The rules the settings fields hold, counters as they stand, with the date choices of
    /// the last preview or batch.
    RenameRules renameRules() const;

    // ---- Text transforms (engine/TextTransforms.cpp) ----

    /// "/" becomes "\/", then '"' becomes '\"'.
    static QString escapeString(const QString& text);
    /// Every backslash doubled, then escapeString.
    static QString escapeString_t(const QString& text);
    /// Perl's global substitution of `searchFor` by `replaceWith` in `subject`, case ignored
    /// unless `consideringCase`; subject and pattern are data, never program text, and the
    /// replacement is Perl replacement text. Runs confined (user_code). The handler's result:
    /// a text, or the bridge's error pair; past the code budget also userCodeFailure().
    Value snrGrep(const QString& subject, const QString& searchFor, const QString& replaceWith,
                  bool consideringCase) const;
    /// Why the pattern search of the current settings cannot run: its pattern or its
    /// replacement does not compile, or its runner fails; nothing when it compiles or is off.
    std::optional<QString> checkUserCode() const;
    /// The budget of user code from now on (the settings' one until set).
    void setCodeBudget(const CodeBudget& budget);
    /// Why the last batch or preview stopped: user code ran past its budget or could not run.
    /// Nothing when it did not stop. A batch that stopped must not be applied.
    const std::optional<QString>& userCodeFailure() const { return user_code_failure; }
    /// The text without a leading `prefix` (literal, once); an empty prefix changes nothing.
    static QString deprefix_string(const QString& text, const QString& prefix);
    /// The text without a trailing `suffix` (literal, once); an empty suffix changes nothing.
    static QString desuffix_string(const QString& text, const QString& suffix);
    /// Whether `subString` occurs in `text`, canonically and case-sensitively; never for "".
    static bool stringContains(const QString& text, const QString& subString);
    /// The text without diacritical marks, from perl.scpt: a text, or the bridge's error pair.
    Value stripDiacitics(const QString& text) const;
    /// The value in decimal, zero-padded to the reference value's width and then to the
    /// minimum digits; zeros go before a sign.
    static QString addLeadingZeros(const LeadingZerosArgs& numbers);
    /// The same from the script layer's list of three numbers.
    static QString addLeadingZeros(const ValueList& numbers) { return addLeadingZeros(LeadingZerosArgs::fromList(numbers)); }
    /// "UPPERCASE", "lowercase", "Title Case" or "Sentence case" applied; other names change nothing.
    QString changeCase(const QString& text, const QString& theCase) const;
    /// The same by the typed change.
    QString changeCase(const QString& text, CaseChange change) const;

    // ---- Date placeholders (engine/DatePlaceholders.cpp) ----

    /// The text with every free-form token ("«date FORMAT»", each with its own format) and the
    /// ten layout tokens replaced by `date` in local time.
    QString replaceInsertConstants(const QString& text, Date date) const;
    /// The same with the formatted dates remembered in `dates`, which one run or thread owns.
    QString replaceInsertConstants(const QString& text, Date date, DateTextCache& dates) const;
    /// What replaceInsertConstants makes of `text` depends on, so that a caller with many
    /// dates can tell which give the same text.
    DateDependence dateDependenceOf(const QString& text) const;
    /// A new formatter for `format`, natural-language input allowed, owned by the caller.
    static std::unique_ptr<DateFormatter> make_date_formatter(const QString& format);

    // ---- Name generation (engine/NameGeneration.cpp) ----

    /// The new name of one item; advances both counters; with the uniqueness check, numbers
    /// repeats within the batch apart and remembers the name in duplicate_check_list.
    QString generateNewName(const NewNameArgs& args);
    /// The same from the script layer's list of six values.
    QString generateNewName(const ValueList& args) { return generateNewName(NewNameArgs::fromList(args)); }
    /// Why the last generateNewName kept a text unchanged at a script-backed step; nothing
    /// when every step worked.
    const std::optional<NamingFailure>& lastNamingFailure() const { return last_naming_failure; }

    // ---- Batch naming, preview and progress (engine/BatchNaming.cpp, engine/Preview.cpp) ----

    /// One record per row from row 0 up to the row count, with the new name of each included
    /// row under "new"; rows left out keep their old name. Repeats within a folder are numbered
    /// apart, except that an included row whose rules leave its name as it is keeps it and the
    /// others are numbered around it. Uses the settings as they stand.
    ItemRecords makeReplacementNames(const ReplacementNamesArgs& args);
    /// The same from the script layer's list of eleven values.
    ItemRecords makeReplacementNames(const ValueList& args) { return makeReplacementNames(ReplacementNamesArgs::fromList(args)); }
    /// Rows of the last batch whose name kept a text unchanged at a failing script step.
    const QMap<qsizetype, NamingFailure>& namingFailures() const { return naming_failures; }
    /// The live preview: refreshes `preview_name` when one of the eleven rule fields changed.
    void textDidChange(const Notification& notification);
    /// The cell of the cached data source; the absent value without one.
    Value getValueForColumn(const QString& columnIdentifier, qsizetype row) const;
    /// Stores a cell through the cached data source; nothing without one.
    void setValue(const Value& value, const QString& columnIdentifier, qsizetype row);
    /// Makes the progress bar determinate with `maximum` as its maximum.
    void stop_indeterminate_progress(double maximum);
    /// Shows one progress step, thinned to every 25th above 200 and every 10th above 50.
    void update_progress(double current, double maxCount, const QString& superMessage, const QString& message);
    /// Asks a running folder listing to stop.
    void stopProgressAction(Control* sender);
    /// Writes the text to the system log.
    static void updateStatus(const QString& text);
    /// Appends a separator item to `menu`.
    static void addSeparator(Menu* menu);
    /// Whether text edits refresh the preview.
    void setDisplayRealtimePreview(bool display) { display_realtime_preview = display; }
    /// Whether an image's EXIF date stands in for its creation date in the listing.
    void setUseEXIFDate(bool use) { use_exif_date = use; }
    /// Whether the rules spell the old name in plain ASCII: a rule the settings list has no place for.
    void setAsciiSpelling(bool spell) { ascii_spelling = spell; }
    /// Whether ".tar.gz" and its like are one extension: a rule the settings list has no place for.
    void setDoubleExtensions(bool whole) { double_extensions = whole; }
    /// Which matches the rules' own search replaces: a rule the settings list has no place for.
    void setReplaceMatches(const MatchChoice& matches) { replace_matches = matches; }

    // ---- Items and file system (items/*.cpp) ----

    // Item information (items/ItemInformation.cpp, items/ExifDate.cpp).

    /// Whether `path` is a folder: false for a package, for a symbolic link (to a folder or
    /// not) and for a path where nothing exists.
    bool isFolder(const QString& path) const;
    /// The last component of `path` and the path with it cut from the end ('/a/b/x.jpg' gives
    /// 'x.jpg' and '/a/b/'; a path ending with "/" keeps its full text as the container).
    static ItemNameAndContainer containerAndItemName(const QString& path);
    /// The last component of `path`, trailing slashes ignored.
    static QString itemName(const QString& path);
    /// The extension, type code, clamped dates and size of the item at `path` (a final link is
    /// not followed); with `use_exif_date`, the creation date from exif_info when the file's
    /// content can hold one and it gives one.
    /// A path where nothing exists gives type code 0, size 0 and `date1904` twice.
    FileInformation getFileInfo(const QString& path) const;
    /// The dates of the folder at `path`, `date1904` for a date it does not have, clamped to
    /// `date1904`..`date2040` as getFileInfo clamps a file's.
    FolderInformation getFolderInfo(const QString& path) const;
    /// Everything the executable at `program` writes to its output and error streams, mixed in
    /// the order written, when run with `arguments` (no shell). Throws Exception
    /// (NSInvalidArgumentException) when it cannot be started.
    static QString runCommand(const QString& program, const QStringList& arguments);
    /// The capture date that the `exiftime` tool reads from the image at `path`, in the time
    /// zone `localTimeZone`; nothing when the tool's output is not one such date line. Throws
    /// like runCommand when the tool cannot be started.
    std::optional<Date> getEXIFDate(const QString& path) const;
    /// The same reading without the final check of getEXIFDate.
    std::optional<Date> test(const QString& path) const;

    // Metadata tags (items/Metadata.cpp), read by the bundle's metadata.scpt, which is loaded
    // by the first call that needs it.

    /// The values of `tags` in each file of `paths`, read in one call of the script: per path,
    /// in order, one text per tag as the file gives it, "" where it has none. All "" when the
    /// script cannot run.
    QList<QStringList> metadataOf(const QStringList& paths, const QStringList& tags) const;
    /// The metadata values of `tags` in the included rows of `rows`, fit for a name, read in
    /// blocks of files (one call of the script each) with progress to `sink`; one entry per
    /// row, empty for a row left out. Nothing when the sink asked to stop between blocks.
    std::optional<QList<MetadataValues>> rowsMetadata(const ItemRecords& rows, const QStringList& tags,
                                                      ProgressSink& sink) const;
    /// The tags of `tags` that no kind of file has for the reader; nothing when the script
    /// cannot run (it is missing from the bundle, or fails).
    std::optional<QStringList> unknownMetadataTags(const QStringList& tags) const;

    // Folder listing and item parsing (items/FolderListing.cpp, items/ItemParsing.cpp).

    /// The item records of the listed paths, folders entered as `list` says, in order; nothing
    /// (the stop result) when a stop was requested and honoured, which resets the stop flag.
    std::optional<ItemRecords> parseItems(const ItemList& list);
    /// The same, stopping when `sink` asks to (whatever `list` says of stops), with the capture
    /// dates of images when `exifDates`. Any thread may list.
    std::optional<ItemRecords> parseItems(const ItemList& list, ProgressSink& sink, bool exifDates) const;
    std::optional<ItemRecords> parseItems(const ValueList& list) { return parseItems(ItemList::fromList(list)); }
    /// The full paths of the visible entries of the folder at `path`, in natural name order;
    /// empty when it cannot be read.
    QStringList listFolder(const QString& path) const;
    /// The entry names of the folder at `path` in natural name order, all of them or only the
    /// visible ones; nothing when the folder cannot be read.
    std::optional<QStringList> directoryContents(const QString& path, bool withInvisibles) const;
    /// False for a name starting with ".", an item with the Finder's invisible flag, and a name
    /// that is a line of "/.hidden"; true otherwise.
    bool isVisible(const QString& path) const;
    /// Whether one of `set`, as a four-character code (0 for a text of another length), is `code`.
    static bool fileTypeCode(quint32 code, const QStringList& set);

    // File operations (items/FileOperations.cpp, items/DateCompletion.cpp).

    /// Moves the item at `from` to `to` on one file system; never replaces an existing item.
    /// True when the item was moved; otherwise false, with errno telling why.
    bool renameFile(const QString& from, const QString& to) const;
    /// Sets the type code of the item at `path` (a final link is followed) to `code`, a text of
    /// four characters of at most 8 bits each, or "" to clear it, keeping everything else of the
    /// item. False, with nothing changed, for another text or an item that cannot take it.
    bool setFileType(const QString& path, const QString& code) const;
    /// The same for the creator code.
    bool setCreatorCode(const QString& path, const QString& code) const;
    /// Always false: Linux keeps a file's birth time out of reach. `date` is a date or a text
    /// of the form "YYYY-MM-DD HH:MM:SS +HHMM".
    bool setCreationDate(const QString& path, const Value& date) const;
    /// Sets the modification date of the item at `path` (a final link is followed). False, with
    /// nothing changed, when `date` is neither a date nor a readable date text, or the date
    /// cannot be set.
    bool setModificationDate(const QString& path, const Value& date) const;
    /// Copies of the records with `date1904` under "creation" and "modification" where missing;
    /// every other key and value as given.
    ValueList cleanData(const ValueList& records) const;
    ItemRecords cleanData(ItemRecords records) const;
    /// Hands the URL text to the desktop's opener; a text that is not an absolute URL opens
    /// nothing.
    static void openURL(const QString& url);

    /// The file whose lines name items that no folder listing shows.
    QString hidden_names_file = QStringLiteral("/.hidden");

    // ---- End of items and file system ----

    // ---- Controls of the progress display and the table (not owned) ----
    TextField* progress_label_super = nullptr;
    TextField* progress_label = nullptr;
    Button* stop_progress = nullptr;
    ProgressIndicator* theIndicator = nullptr;
    Button* update_preview = nullptr;
    TableDataSource* fileTableDataSource = nullptr; ///< cached from fileTable by the preview and the batch
    TableView* fileTable = nullptr;
    TextField* source_folder = nullptr;

    // ---- Controls of the naming rules (not owned) ----
    TextField* prefix = nullptr;
    TextField* prefix_start_num = nullptr;
    TextField* prefix_ai_counter = nullptr;
    Button* prefix_add_leading_zeros = nullptr;
    TextField* prefix_add_leading_zeros_min = nullptr;
    PopUpButton* prefix_date_to_use = nullptr;
    Button* inc_original_name = nullptr;
    TextField* search_1 = nullptr;
    TextField* replace_1 = nullptr;
    Matrix* snr_type_1 = nullptr;
    Button* snr_consider_case_1 = nullptr;
    TextField* trim_start = nullptr;
    TextField* trim_end = nullptr;
    Button* change_case = nullptr;
    PopUpButton* the_case = nullptr;
    Button* orig_strip_diacriticals = nullptr;
    TextField* suffix = nullptr;
    TextField* suffix_start_num = nullptr;
    TextField* suffix_ai_counter = nullptr;
    Button* suffix_add_leading_zeros = nullptr;
    TextField* suffix_add_leading_zeros_min = nullptr;
    PopUpButton* suffix_date_to_use = nullptr;
    Matrix* extension_matrix = nullptr;
    TextField* extension = nullptr;
    PopUpButton* extension_popup = nullptr;
    PopUpButton* ext_case = nullptr;
    TextField* preview_name = nullptr;

    // ---- Preview and button fields ----
    QString sample_name; ///< the old name the last preview used ...
    ItemKind sample_kind = ItemKind::File; ///< ... and the kind of its item
    Button* update = nullptr;
    Button* rename = nullptr;

    // ---- Engine state ----
    bool stopProgressBool = true;
    DuplicateCheckList duplicate_check_list; ///< full new paths handed out in the current batch

    // ---- Rename settings: texts absent, numbers 0, flags false until the first snapshot ----
    std::optional<QString> _prefix;
    qint32 _prefix_start_num = 0;
    qint32 _prefix_ai_counter = 0;
    bool _prefix_add_leading_zeros = false;
    qint32 _prefix_add_leading_zeros_min = 0;
    bool _inc_original_name = false;
    std::optional<QString> _filename_search_1;
    std::optional<QString> _filename_replace_1;
    std::optional<QString> _search_type_1;
    bool _snr_consider_case_1 = false;
    qint32 _trim_start = 0;
    qint32 _trim_end = 0;
    bool _change_case = false;
    std::optional<QString> _case_transformation;
    bool _orig_strip_diacriticals = false;
    std::optional<QString> _suffix;
    qint32 _suffix_start_num = 0;
    qint32 _suffix_ai_counter = 0;
    bool _suffix_add_leading_zeros = false;
    qint32 _suffix_add_leading_zeros_min = 0;
    std::optional<QString> _extension;
    bool _use_new_extension = false;
    bool _ext_change_case = false;
    std::optional<QString> _ext_case_transformation;
    qint32 _prefix_date_to_use = 0;
    qint32 _suffix_date_to_use = 0;
    /// The chain of steps on the old name: no control of the settings list holds it, so the
    /// window's step list sets it here, and the rules the engine gives carry it.
    NameSteps name_steps;

    // ---- Scripts and reference values, prepared at creation ----
    // The two bundle scripts may be loaded on first use by a const call (ScriptLoading).
    mutable std::unique_ptr<CompiledScript> perl;
    std::unique_ptr<ConfinedScript> user_code; ///< user_code.scpt, run by the confined runner
    mutable std::unique_ptr<CompiledScript> exif_info;
    /// metadata.scpt, loaded on first use from `metadata_script_path`, found at creation.
    mutable std::unique_ptr<CompiledScript> metadata_script;
    std::optional<QString> metadata_script_path;
    bool display_realtime_preview = true;
    bool use_exif_date = false;
    bool ascii_spelling = false;
    bool double_extensions = true;
    MatchChoice replace_matches;
    std::optional<QString> exiftime;
    QString localTimeZone;
    Date date1904;
    Date date1970;
    Date date1970GMT;
    Date date2040;
    QString YYYY_MM_DD_localized;
    QString YY_MM_DD_localized;
    QString MM_DD_YYYY_localized;
    QString MM_DD_YY_localized;
    QString MM_DD_localized;
    QString YYYY_DD_MM_localized;
    QString YY_DD_MM_localized;
    QString DD_MM_YYYY_localized;
    QString DD_MM_YY_localized;
    QString DD_MM_localized;
    QStringList sentenceEndings;

private:
    // Creation steps (engine/Creation.cpp, engine/BundleScripts.cpp).
    void loadBundleScripts(const Bundle& bundle, ScriptLoading loading);
    void makeReferenceValues(const Bundle& bundle);
    // The bundle scripts, loaded now if they wait for their first use; exifInfoScript gives
    // null when there is no such script.
    const CompiledScript& perlScript() const;
    const CompiledScript* exifInfoScript() const;
    // metadata.scpt, loaded with its "init" by the first call; null when it cannot be loaded.
    const CompiledScript* metadataScript() const;
    // The bundle the scripts that wait for their first use come from; null when none waits.
    const Bundle* waiting_scripts_bundle = nullptr;
    mutable std::mutex script_loading;

    // Formatted dates of the placeholders of the engine's own calls (engine/DatePlaceholders.cpp).
    mutable DateTextCache formatted_dates;

    // Batch naming and preview (engine/BatchNaming.cpp, engine/Preview.cpp, engine/Progress.cpp).
    static bool progressDisplayed(double current, double maximum);
    // The date choice a date pop-up's selection stands for.
    static qint32 dateChoiceOf(const PopUpButton* popUp);
    void showNamingProgress(const WorkProgress& report, const ReplacementNamesArgs& args);

    QString sampleOriginalName_; ///< the preview's old name for an empty table, from the "ui" table

    // ---- Items and file system, private helpers (items/*.cpp) ----
    Date clampedDate(std::optional<Date> date) const;
    // The code of a text of exactly four characters of at most 8 bits each; nothing otherwise.
    static std::optional<quint32> typeCodeOfText(const QString& text);
    static bool setFinderCode(const QString& path, const QString& code, quint32 FinderInfo::*field);
    // The capture dates exif_info gives for `paths`, in one call, in order; nothing for a path
    // without one, and for all when the script fails.
    QList<std::optional<Date>> exifScriptDates(const QStringList& paths) const;
    // Puts the capture dates of the rows' images in place of their creation dates; false when
    // the sink asked to stop between calls of the script.
    bool takeExifDates(ItemRecords& rows, ProgressSink& sink) const;
    bool parseInto(const ItemList& list, const QStringList& paths, ItemRecords& rows, ProgressSink& sink) const;
    // `depth`: how many folders down from a folder given `folder` lies (0: given itself).
    bool parseFolder(const ItemList& list, const QString& folder, ItemRecords& rows, ProgressSink& sink,
                     int depth) const;
    bool parseEntries(const ItemList& list, const QString& folder, ItemRecords& rows, ProgressSink& sink,
                      int depth) const;
    void parseFile(const ItemList& list, const QString& file, ItemRecords& rows) const;
    void appendFileRow(const ItemList& list, const ItemNameAndContainer& item, const FileInformation& info,
                       ItemRecords& rows, std::optional<FileIdentity> identity = std::nullopt) const;
    void appendUndatedFileRow(const ItemList& list, const ItemNameAndContainer& item, const FileStatus& listed,
                              ItemRecords& rows) const;
    FileInformation fileInformation(const QString& path, const std::optional<FileStatus>& status) const;
    bool isFolderEntry(const DirectoryEntry& entry, const QString& path) const;
    // The visible entries of `folder`, or with `withHidden` all of them. Where `names` is given,
    // the folder leaves there the names of all its entries (where it compares names exactly).
    QList<ListedEntry> visibleEntries(const QString& folder, bool fileStatus, bool withHidden, ListedNames* names) const;
    // ---- End of items private helpers ----

    std::optional<NamingFailure> last_naming_failure;
    QMap<qsizetype, NamingFailure> naming_failures;

    // User code (engine/ScriptTransforms.cpp): a batch or preview starts with the whole budget.
    void startUserCodeBatch();
    mutable std::optional<QString> user_code_failure;
};
