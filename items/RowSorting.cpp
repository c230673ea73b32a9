#include "items/RowSorting.h"

#include "engine/MetadataPlaceholders.h"
#include "engine/VOKApplication.h"
#include "platform/FileAttributes.h"
#include "platform/ParallelFor.h"

namespace {

QString pathOf(const ItemRecord& row)
{
    return row.location + row.original;
}

// The access or change time of each row's item, its own and not a link's target's; none where
// the item cannot be read. Each item is its own question, asked side by side.
QList<OptionalDate> statusDates(const ItemRecords& rows, StatusKey key)
{
    QList<OptionalDate> dates(rows.size());
    parallelFor(rows.size(), [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            if (const auto status = fileStatusAtPath(pathOf(rows[i]), false))
                dates[i] = key == StatusKey::Accessed ? status->accessed : status->changed;
    });
    return dates;
}

// The value of `tag` of each row's item; a null text where it has none. Many files to a call
// of the reader, as the naming reads them; between calls the sink may ask to stop.
std::optional<QStringList> metadataValues(const VOKApplication& engine, const ItemRecords& rows, const QString& tag,
                                          ProgressSink& sink)
{
    constexpr qsizetype filesPerCall = 256;
    QStringList values(rows.size());
    for (qsizetype first = 0; first < rows.size(); first += filesPerCall) {
        sink.progress({WorkStage::Listing, first, rows.size(), {}});
        if (sink.shouldStop())
            return std::nullopt;
        QStringList paths;
        for (qsizetype i = first; i < std::min(rows.size(), first + filesPerCall); ++i)
            paths.append(pathOf(rows[i]));
        const QList<QStringList> read = engine.metadataOf(paths, {tag});
        for (qsizetype n = 0; n < paths.size(); ++n)
            if (!read[n].front().isEmpty())
                values[first + n] = read[n].front();
    }
    return values;
}

} // namespace

std::optional<QList<qsizetype>> sortOrder(const VOKApplication& engine, const ItemRecords& rows, const RowSort& sort,
                                          ProgressSink& sink)
{
    QList<qsizetype> order;
    if (const auto* field = std::get_if<SortKey>(&sort.by)) {
        order = rowOrder(rows, *field, sort.direction);
    } else if (const auto* status = std::get_if<StatusKey>(&sort.by)) {
        order = dateOrder(statusDates(rows, *status), sort.direction);
    } else {
        const auto values = metadataValues(engine, rows, std::get<MetadataKey>(sort.by).tag, sink);
        if (!values)
            return std::nullopt;
        order = textValueOrder(*values, sort.direction);
    }
    return sort.perFolder ? withinFolders(rows, order) : order;
}

std::optional<ItemRecords> sortRows(const VOKApplication& engine, ItemRecords rows, const RowSort& sort,
                                    ProgressSink& sink)
{
    const auto order = sortOrder(engine, rows, sort, sink);
    if (!order)
        return std::nullopt;
    putInOrder(rows, *order);
    return rows;
}

std::optional<QString> checkRowSort(const VOKApplication& engine, const RowSort& sort)
{
    const auto* metadata = std::get_if<MetadataKey>(&sort.by);
    return metadata ? checkMetadataTagNames(engine, {metadata->tag}) : std::nullopt;
}
