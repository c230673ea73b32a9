// The metadata tags of files, read by the bundle's metadata script through ExifTool.
#include "engine/VOKApplication.h"

#include "platform/CompiledScript.h"
#include "scriptbridge/VOK_ScriptSubroutines.h"

namespace {

// Many files to one call of the script: a call has a fixed cost beside each file's, and
// between calls the sink may ask to stop.
constexpr qsizetype filesPerCall = 256;

ValueList textValues(const QStringList& texts)
{
    return ValueList(texts.begin(), texts.end());
}

// The texts of one answer, as many as `count`; anything but a text counts as none.
QStringList answerTexts(const Value& answer, qsizetype count)
{
    const ValueList items = answer.array();
    QStringList texts;
    texts.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        texts.append(i < items.size() ? items[i].text().value_or(QString()) : QString());
    return texts;
}

} // namespace

QList<QStringList> VOKApplication::metadataOf(const QStringList& paths, const QStringList& tags) const
{
    // Every path starts with one empty text per tag, so callers get a full grid even when no
    // script runs, the script fails or it answers for fewer paths.
    QList<QStringList> values(paths.size(), QStringList(tags.size()));
    // The script is not looked up when there is nothing to ask for.
    const CompiledScript* script = paths.isEmpty() || tags.isEmpty() ? nullptr : metadataScript();
    if (!script)
        return values;
    // The first parameter is the list of tags as a whole; after it, each path is a parameter of
    // its own.
    ValueList parameters{Value(textValues(tags))};
    parameters.append(textValues(paths));
    ScriptErrorInfo error;
    const Value answer = VOK_ScriptSubroutines::VOK_runScriptSubroutine(*script, QStringLiteral("get_metadata"),
                                                                        parameters, &error);
    // A script error leaves every value empty rather than failing the call.
    const ValueList answers = error ? ValueList() : answer.array();
    for (qsizetype i = 0; i < values.size() && i < answers.size(); ++i)
        values[i] = answerTexts(answers[i], tags.size());
    return values;
}

std::optional<QList<MetadataValues>> VOKApplication::rowsMetadata(const ItemRecords& rows, const QStringList& tags,
                                                                  ProgressSink& sink) const
{
    // Only rows marked included are asked about; the others keep an empty map.
    QList<qsizetype> included;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].include)
            included.append(i);
    QList<MetadataValues> metadata(rows.size());
    // Example: 600 included rows make three calls, with 256, 256 and 88 files.
    for (qsizetype first = 0; first < included.size(); first += filesPerCall) {
        sink.progress({WorkStage::Naming, first, included.size(), {}});
        // A stop between calls discards all metadata gathered so far.
        if (sink.shouldStop())
            return std::nullopt;
        const QList<qsizetype> block = included.mid(first, filesPerCall);
        QStringList paths;
        for (const qsizetype i : block)
            paths.append(rows[i].location + rows[i].original);
        const QList<QStringList> values = metadataOf(paths, tags);
        // A tag whose text is empty once made name-safe is left out of the row's map, so a missing
        // key means no usable value.
        for (qsizetype n = 0; n < block.size(); ++n)
            for (qsizetype t = 0; t < tags.size(); ++t)
                if (const QString text = nameSafeMetadataText(values[n][t]); !text.isEmpty())
                    metadata[block[n]].insert(tags[t], text);
    }
    return metadata;
}

std::optional<QStringList> VOKApplication::unknownMetadataTags(const QStringList& tags) const
{
    const CompiledScript* script = metadataScript();
    // Nothing, rather than an empty list, when there is no script or the script reports an error.
    if (!script)
        return std::nullopt;
    ScriptErrorInfo error;
    const Value answer = VOK_ScriptSubroutines::VOK_runScriptSubroutine(*script, QStringLiteral("unknown_tags"),
                                                                        textValues(tags), &error);
    if (error)
        return std::nullopt;
    // Asking for as many texts as the answer holds keeps each entry, with any entry that is not a
    // text given as empty.
    return answerTexts(answer, answer.array().size());
}
