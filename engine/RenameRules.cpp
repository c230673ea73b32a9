/*
 * Converts RenameRules to and from a positional list of 24 settings values and an indented JSON
 * rule file. The list holds the prefix at 0–4, the old-name options at 5–14, the suffix at 15–19
 * and the extension at 20–23; it has no place for date sources, which arrive as separate choices,
 * nor for steps, match choice, ASCII, double extensions or the run flags. Both forms name case
 * changes and date sources through shared tables. JSON reading goes through one JsonReader, which
 * tracks each object's key path and keeps only the first wrongly typed value; missing keys keep
 * defaults.
 */
#include "engine/RenameRules.h"

#include "engine/JsonKeyLines.h"
#include "platform/Exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The names of the case changes: the settings list holds them, rule files too, and the case
// pop-ups' items carry them whatever their translated titles say.
const std::array<std::pair<CaseChange, const char16_t*>, 4> caseNames = {{
    {CaseChange::Upper, u"UPPERCASE"},
    {CaseChange::Lower, u"lowercase"},
    {CaseChange::Title, u"Title Case"},
    {CaseChange::Sentence, u"Sentence case"},
}};

// The names of the date sources in rule files.
const std::array<std::pair<DateSource, const char16_t*>, 4> dateNames = {{
    {DateSource::None, u"none"},
    {DateSource::Given, u"given"},
    {DateSource::Creation, u"created"},
    {DateSource::Modification, u"modified"},
}};

// Only choices 1 to 3 are cast to DateSource by value; 0, negatives and larger choices all mean
// None.
DateSource dateSourceOfChoice(qint32 choice)
{
    return choice >= 1 && choice <= 3 ? DateSource(choice) : DateSource::None;
}

// The settings of one side, at the first of its five positions.
AffixRule affixOfSettings(const ValueList& settings, qsizetype first, qint32 dateChoice)
{
    // Five values in a row: text, start, step, leading zeros, minimum digits. A non-text first
    // value reads as empty.
    return {settings[first].text().value_or(QString()), settings[first + 1].intValue(),
            settings[first + 2].intValue(), settings[first + 3].boolValue(), settings[first + 4].intValue(),
            dateSourceOfChoice(dateChoice)};
}

void appendAffix(ValueList& settings, const AffixRule& affix)
{
    // Writes the same five in the same order as affixOfSettings reads them, without the date
    // source.
    settings << Value(affix.text) << Value::fromInt(affix.start) << Value::fromInt(affix.step)
             << Value::fromBool(affix.leadingZeros) << Value::fromInt(affix.minimumDigits);
}

std::optional<CaseChange> caseOfSettings(const Value& on, const Value& name)
{
    // A case change switched on with a name no table entry has reads as no change.
    return on.boolValue() ? caseChangeNamed(name.text().value_or(QString())) : std::nullopt;
}

template <typename Enum, size_t N>
QString nameIn(const std::array<std::pair<Enum, const char16_t*>, N>& names, Enum value)
{
    // Yields an empty string for a value missing from the table.
    for (const auto& [candidate, name] : names)
        if (candidate == value)
            return QString::fromUtf16(name);
    return QString();
}

template <typename Enum, size_t N>
std::optional<Enum> valueIn(const std::array<std::pair<Enum, const char16_t*>, N>& names, const QString& text)
{
    // The comparison is exact and case-sensitive: "Uppercase" does not match "UPPERCASE".
    for (const auto& [value, name] : names)
        if (text == QStringView(name))
            return value;
    return std::nullopt;
}

// ---- The JSON form ----

QJsonValue caseJson(const std::optional<CaseChange>& change)
{
    // No case change is written as JSON null, which readCase reads back as no change.
    return change ? QJsonValue(caseName(*change)) : QJsonValue();
}

QJsonObject affixJson(const AffixRule& affix)
{
    // The date source goes out by its table name, so only the four listed sources can be read
    // back.
    return {{u"text"_s, affix.text},
            {u"start"_s, affix.start},
            {u"step"_s, affix.step},
            {u"leading_zeros"_s, affix.leadingZeros},
            {u"minimum_digits"_s, affix.minimumDigits},
            {u"date"_s, nameIn(dateNames, affix.date)}};
}

// Reads a rule file's values into a rule, naming the first key that holds the wrong kind of
// value, and the path of keys down to it, so that its line can be found.
class JsonReader {
public:
    // Only the first failure is kept, with the key path that leads to it.
    std::optional<QString> problem;
    QStringList problemPath;

    QJsonObject object(const QJsonObject& parent, const char* key)
    {
        const QJsonValue value = parent.value(QLatin1StringView(key));
        // A missing object reads as empty and is still named with its path. A value of the wrong
        // kind fails and yields an empty object, so reads inside find nothing and keep their
        // defaults.
        if (value.isUndefined() || value.isObject()) {
            name(value.toObject(), pathOf(parent) << QLatin1StringView(key));
            return value.toObject();
        }
        fail(parent, key, "an object");
        return {};
    }
    /// Remembers where in the document `object` is: the objects read are known by their content,
    /// and of two alike the first read fails first.
    void name(const QJsonObject& object, const QStringList& path) { m_paths.append({object, path}); }
    // An object never named, such as the root, has an empty path, so a bad root key fails at just
    // its own name.
    QStringList pathOf(const QJsonObject& object) const
    {
        for (const auto& [known, path] : m_paths)
            if (known == object)
                return path;
        return {};
    }
    void fail(const QStringList& path, const QString& why)
    {
        if (problem)
            return;
        problem = why;
        problemPath = path;
    }
    void read(const QJsonObject& parent, const char* key, QString& text)
    {
        const QJsonValue value = parent.value(QLatin1StringView(key));
        // A missing key leaves the target as it was; a value of the wrong kind records a failure
        // and also leaves it.
        if (value.isString())
            text = value.toString();
        else if (!value.isUndefined())
            fail(parent, key, "a text");
    }
    void read(const QJsonObject& parent, const char* key, bool& flag)
    {
        const QJsonValue value = parent.value(QLatin1StringView(key));
        if (value.isBool())
            flag = value.toBool();
        else if (!value.isUndefined())
            fail(parent, key, "true or false");
    }
    void read(const QJsonObject& parent, const char* key, qint32& number)
    {
        const QJsonValue value = parent.value(QLatin1StringView(key));
        const double n = value.toDouble();
        // The value must be a JSON number equal to its 32-bit truncation: 3 passes, while 2.5
        // fails because it truncates to 2.
        if (value.isDouble() && n == double(qint32(n)))
            number = qint32(n);
        else if (!value.isUndefined())
            fail(parent, key, "a whole number of 32 bits");
    }
    template <typename Enum, size_t N>
    void read(const QJsonObject& parent, const char* key, Enum& target,
              const std::array<std::pair<Enum, const char16_t*>, N>& names)
    {
        const QJsonValue value = parent.value(QLatin1StringView(key));
        // A non-text value converts to an empty name, which no table entry has, so it fails like
        // an unknown name.
        if (value.isUndefined())
            return;
        if (const auto found = valueIn(names, value.toString()))
            target = *found;
        else
            fail(parent, key, "one of the names it takes");
    }
    void readCase(const QJsonObject& parent, const char* key, std::optional<CaseChange>& change)
    {
        const QJsonValue value = parent.value(QLatin1StringView(key));
        // Null and missing both mean no change, matching what caseJson writes.
        if (value.isNull() || value.isUndefined()) {
            change.reset();
            return;
        }
        CaseChange read = CaseChange::Upper;
        this->read(parent, key, read, caseNames);
        // An unknown name still sets Upper here, but the recorded problem makes fromJson return
        // the error instead of the rules.
        change = read;
    }
    // Which matches a search replaces: "replace_limit" or "replace_nth", 0 or missing for all.
    void readMatches(const QJsonObject& parent, MatchChoice& matches)
    {
        qint32 limit = 0;
        qint32 nth = 0;
        read(parent, "replace_limit", limit);
        read(parent, "replace_nth", nth);
        // This conflict is recorded without a key path.
        if (limit != 0 && nth != 0 && !problem)
            problem = QStringLiteral("\"replace_limit\" and \"replace_nth\" do not go together");
        // The nth choice wins when set: limit 0 with nth 2 gives only(2), and both 0 give
        // limit(0).
        matches = nth != 0 ? MatchChoice::only(nth) : MatchChoice::limit(limit);
    }
    void readAffix(const QJsonObject& parent, const char* key, AffixRule& affix)
    {
        // Going through object() names the affix object, so a bad field inside it fails under a
        // path such as prefix/start.
        const QJsonObject object = this->object(parent, key);
        read(object, "text", affix.text);
        read(object, "start", affix.start);
        read(object, "step", affix.step);
        read(object, "leading_zeros", affix.leadingZeros);
        read(object, "minimum_digits", affix.minimumDigits);
        read(object, "date", affix.date, dateNames);
    }

private:
    void fail(const QJsonObject& parent, const char* key, const char* expected)
    {
        // The path is the parent's path plus the key, and the message reads "\"key\" must be …".
        fail(pathOf(parent) << QLatin1StringView(key),
             QStringLiteral("\"%1\" must be %2").arg(QLatin1StringView(key), QLatin1StringView(expected)));
    }

    QList<std::pair<QJsonObject, QStringList>> m_paths;
};

// ---- The chain of name steps in the JSON form ----

// The kinds of step, by the word a rule file gives each.
const std::array<std::pair<const char16_t*, NameStep>, 4> stepKinds = {{
    {u"find", FindStep{}},
    {u"insert", InsertStep{}},
    {u"remove", RemoveStep{}},
    {u"overwrite", OverwriteStep{}},
}};

// Which matches a search replaces, as its two keys (0: not so chosen).
void putMatches(QJsonObject& object, const MatchChoice& matches)
{
    // Only the key matching the choice's kind carries its count and the other gets 0: only(2)
    // writes replace_limit 0 and replace_nth 2, which readMatches turns back into only(2).
    object.insert(u"replace_limit"_s, matches.kind == MatchChoice::Kind::Limit ? matches.count : 0);
    object.insert(u"replace_nth"_s, matches.kind == MatchChoice::Kind::Only ? matches.count : 0);
}

QJsonObject stepJson(const NameStep& step)
{
    // The table is indexed by the variant's alternative index, so its order must stay the order of
    // NameStep's alternatives.
    QJsonObject object{{u"kind"_s, QString::fromUtf16(stepKinds[step.index()].first)}};
    if (const auto* find = std::get_if<FindStep>(&step)) {
        object.insert(u"find"_s, find->find);
        object.insert(u"replace"_s, find->replace);
        object.insert(u"pattern"_s, find->pattern);
        object.insert(u"consider_case"_s, find->considerCase);
        putMatches(object, find->matches);
    }
    // Position, text and count are written for whichever alternative has such a member, checked at
    // compile time.
    std::visit([&](const auto& s) {
        if constexpr (requires { s.position; })
            object.insert(u"position"_s, s.position);
        if constexpr (requires { s.text; })
            object.insert(u"text"_s, s.text);
        if constexpr (requires { s.count; })
            object.insert(u"count"_s, s.count);
    }, step);
    return object;
}

QJsonArray stepsJson(const NameSteps& steps)
{
    QJsonArray array;
    for (const NameStep& step : steps)
        array.append(stepJson(step));
    return array;
}

// The steps of a rule file: a list of objects, each with its kind and that kind's values.
void readSteps(const QJsonObject& parent, NameSteps& steps, JsonReader& reader)
{
    const QJsonValue value = parent.value(QLatin1StringView("steps"));
    const QStringList path = reader.pathOf(parent) << QStringLiteral("steps");
    // Missing steps leave the list as it is; anything other than an array fails at the path ending
    // in "steps".
    if (value.isUndefined())
        return;
    if (!value.isArray())
        return reader.fail(path, QStringLiteral("\"steps\" must be a list of steps"));
    const QJsonArray items = value.toArray();
    for (qsizetype index = 0; index < items.size(); ++index) {
        const QJsonValue item = items[index];
        // A non-object item converts to an empty object whose kind matches nothing, so it fails at
        // its "kind" path.
        const QJsonObject object = item.toObject();
        // Naming each item lets a bad field fail under a path such as old_name/steps/2/position.
        reader.name(object, QStringList(path) << QString::number(index));
        const QString kind = object.value(QLatin1StringView("kind")).toString();
        const auto found = std::find_if(stepKinds.cbegin(), stepKinds.cend(),
                                        [&](const auto& entry) { return kind == QStringView(entry.first); });
        // Reading stops at the first bad item; the steps before it have already been appended.
        if (!item.isObject() || found == stepKinds.cend())
            return reader.fail(QStringList(path) << QString::number(index) << QStringLiteral("kind"),
                               QStringLiteral("each of \"steps\" must be an object whose \"kind\" is find, "
                                              "insert, remove or overwrite"));
        // Each step starts as the table's default of its kind, so keys it lacks keep those
        // defaults.
        NameStep step = found->second;
        if (auto* find = std::get_if<FindStep>(&step)) {
            reader.read(object, "find", find->find);
            reader.read(object, "replace", find->replace);
            reader.read(object, "pattern", find->pattern);
            reader.read(object, "consider_case", find->considerCase);
            reader.readMatches(object, find->matches);
        }
        std::visit([&](auto& s) {
            if constexpr (requires { s.position; })
                reader.read(object, "position", s.position);
            if constexpr (requires { s.text; })
                reader.read(object, "text", s.text);
            if constexpr (requires { s.count; })
                reader.read(object, "count", s.count);
        }, step);
        steps.push_back(std::move(step));
    }
}

qsizetype lineOfOffset(const QByteArray& text, qsizetype offset)
{
    return text.left(offset).count('\n') + 1;
}

} // namespace

QString caseName(CaseChange change)
{
    return nameIn(caseNames, change);
}

std::optional<CaseChange> caseChangeNamed(const QString& name)
{
    return valueIn(caseNames, name);
}

RenameRules RenameRules::fromSettings(const ValueList& settings, qint32 prefixDateChoice, qint32 suffixDateChoice)
{
    constexpr qsizetype positionCount = 24;
    // Lists shorter than 24 throw the platform's range error; values past position 23 are ignored.
    if (settings.size() < positionCount)
        throw Exception(Exception::range, QStringLiteral("A rename settings list needs %1 values, not %2.")
                                              .arg(positionCount)
                                              .arg(settings.size()));
    RenameRules rules;
    rules.prefix = affixOfSettings(settings, 0, prefixDateChoice);
    OldNameRule& old = rules.oldName;
    old.include = settings[5].boolValue();
    old.search = settings[6].text().value_or(QString());
    old.replace = settings[7].text().value_or(QString());
    // Anything at position 8 other than exactly "GREP", including a non-text value, means a
    // literal search.
    old.searchKind = settings[8].text() == QStringLiteral("GREP") ? SearchKind::Pattern : SearchKind::Literal;
    old.considerCase = settings[9].boolValue();
    old.trimStart = settings[10].intValue();
    old.trimEnd = settings[11].intValue();
    old.caseChange = caseOfSettings(settings[12], settings[13]);
    old.stripDiacriticals = settings[14].boolValue();
    rules.suffix = affixOfSettings(settings, 15, suffixDateChoice);
    // The extension text is taken only when the flag at 21 is on; otherwise the replacement stays
    // unset.
    if (settings[21].boolValue())
        rules.extension.replacement = settings[20].text().value_or(QString());
    rules.extension.caseChange = caseOfSettings(settings[22], settings[23]);
    return rules;
}

ValueList RenameRules::toSettings() const
{
    ValueList settings;
    settings.reserve(24);
    appendAffix(settings, prefix);
    settings << Value::fromBool(oldName.include) << Value(oldName.search) << Value(oldName.replace)
             << Value(oldName.searchKind == SearchKind::Pattern ? QStringLiteral("GREP") : QStringLiteral("literal"))
             << Value::fromBool(oldName.considerCase) << Value::fromInt(oldName.trimStart)
             << Value::fromInt(oldName.trimEnd) << Value::fromBool(oldName.caseChange.has_value())
             << Value(oldName.caseChange ? caseName(*oldName.caseChange) : QString())
             << Value::fromBool(oldName.stripDiacriticals);
    appendAffix(settings, suffix);
    QString newExtension = extension.replacement.value_or(QString());
    // A missing dot is added, so "jpg" is written as ".jpg"; an empty extension stays empty.
    if (!newExtension.isEmpty() && !newExtension.startsWith(u'.'))
        newExtension.prepend(u'.');
    settings << Value(newExtension) << Value::fromBool(extension.replacement.has_value())
             << Value::fromBool(extension.caseChange.has_value())
             << Value(extension.caseChange ? caseName(*extension.caseChange) : QString());
    return settings;
}

QByteArray RenameRules::toJson() const
{
    // The search kind is written as a boolean "pattern", which fromJson reads back into the search
    // kind.
    QJsonObject old{{u"include"_s, oldName.include},
                          {u"search"_s, oldName.search},
                          {u"replace"_s, oldName.replace},
                          {u"pattern"_s, oldName.searchKind == SearchKind::Pattern},
                          {u"consider_case"_s, oldName.considerCase},
                          {u"trim_start"_s, oldName.trimStart},
                          {u"trim_end"_s, oldName.trimEnd},
                          {u"case"_s, caseJson(oldName.caseChange)},
                          {u"strip_diacriticals"_s, oldName.stripDiacriticals},
                          {u"steps"_s, stepsJson(oldName.steps)},
                          {u"ascii"_s, oldName.toAscii}};
    putMatches(old, oldName.replaceMatches);
    // An unset replacement is written as null, which fromJson treats as unset.
    const QJsonObject ext{{u"replacement"_s, extension.replacement ? QJsonValue(*extension.replacement) : QJsonValue()},
                          {u"case"_s, caseJson(extension.caseChange)},
                          {u"double_extensions"_s, extension.doubleExtensions}};
    const QJsonObject rules{{u"prefix"_s, affixJson(prefix)},
                            {u"old_name"_s, old},
                            {u"suffix"_s, affixJson(suffix)},
                            {u"extension"_s, ext},
                            {u"skipped_rows_advance_counters"_s, skippedRowsAdvanceCounters},
                            {u"number_per_folder"_s, numberPerFolder},
                            {u"skip_taken"_s, skipTaken},
                            {u"make_folders"_s, makeFolders},
                            // Companion files.
                            {u"pair_companions"_s, pairCompanions}};
    return QJsonDocument(rules).toJson(QJsonDocument::Indented);
}

std::variant<RenameRules, QString> RenameRules::fromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A syntax error is reported with the line of its byte offset.
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("line %1: %2").arg(lineOfOffset(json, error.offset)).arg(error.errorString());
    // An array or single value at the top level is refused.
    if (!document.isObject())
        return QStringLiteral("line 1: the rules must be one JSON object");
    const QJsonObject root = document.object();
    RenameRules rules;
    JsonReader reader;
    // The reading order decides which failure is reported when there are several: prefix, suffix,
    // old name, extension, then the top-level flags.
    reader.readAffix(root, "prefix", rules.prefix);
    reader.readAffix(root, "suffix", rules.suffix);
    const QJsonObject old = reader.object(root, "old_name");
    reader.read(old, "include", rules.oldName.include);
    reader.read(old, "search", rules.oldName.search);
    reader.read(old, "replace", rules.oldName.replace);
    bool pattern = false;
    reader.read(old, "pattern", pattern);
    rules.oldName.searchKind = pattern ? SearchKind::Pattern : SearchKind::Literal;
    reader.read(old, "consider_case", rules.oldName.considerCase);
    reader.read(old, "trim_start", rules.oldName.trimStart);
    reader.read(old, "trim_end", rules.oldName.trimEnd);
    reader.readCase(old, "case", rules.oldName.caseChange);
    reader.read(old, "strip_diacriticals", rules.oldName.stripDiacriticals);
    readSteps(old, rules.oldName.steps, reader);
    reader.read(old, "ascii", rules.oldName.toAscii);
    reader.readMatches(old, rules.oldName.replaceMatches);
    const QJsonObject ext = reader.object(root, "extension");
    // The replacement is read here because it may be a text or null; its failure path is given
    // explicitly, since the extension object may be an empty one that was never named.
    if (const QJsonValue replacement = ext.value(QLatin1StringView("replacement")); replacement.isString())
        rules.extension.replacement = replacement.toString();
    else if (!replacement.isNull() && !replacement.isUndefined())
        reader.fail({QStringLiteral("extension"), QStringLiteral("replacement")},
                    QStringLiteral("\"replacement\" must be a text or null"));
    reader.readCase(ext, "case", rules.extension.caseChange);
    reader.read(ext, "double_extensions", rules.extension.doubleExtensions);
    reader.read(root, "skipped_rows_advance_counters", rules.skippedRowsAdvanceCounters);
    reader.read(root, "number_per_folder", rules.numberPerFolder);
    reader.read(root, "skip_taken", rules.skipTaken);
    reader.read(root, "make_folders", rules.makeFolders);
    // Companion files.
    reader.read(root, "pair_companions", rules.pairCompanions);
    // Any recorded problem discards the rules read so far, and the message gives the line found
    // for the key path.
    if (reader.problem)
        return QStringLiteral("line %1: %2").arg(lineOfJsonKey(json, reader.problemPath)).arg(*reader.problem);
    return rules;
}
