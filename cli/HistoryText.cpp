/*
 * Turns the batch history and an undo preview into what the command line prints: a fixed-width
 * table or an indented JSON list of batches, and one line for each item of an undo. Each function
 * only formats values already read and touches no file. The columns come from QString::arg with
 * field widths, where a negative width pads on the right.
 */
#include "cli/HistoryText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

QString localTime(const QDateTime& time)
{
    // Shown to the second in local time; an invalid time prints "?" so the column is never left
    // blank.
    return time.isValid() ? time.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s) : u"?"_s;
}

} // namespace

QString historyTable(const QList<BatchEntry>& history)
{
    if (history.isEmpty())
        return u"No batch applied yet.\n"_s;
    // "ID" padded to -8 becomes "ID" and six spaces on its right, while ITEMS at width 6 is padded
    // on its left, so counts line up under it.
    QString text = u"%1  %2  %3  %4  %5\n"_s.arg(u"ID"_s, -8).arg(u"APPLIED"_s, -19).arg(u"ITEMS"_s, 6)
                       .arg(u"STATE"_s, -13).arg(u"FOLDER"_s);
    for (const BatchEntry& entry : history) {
        // An unreadable batch has no folder to show, so its problem fills the last column instead.
        const QString where = entry.state == BatchState::Unreadable ? entry.problem : entry.folder;
        text += u"%1  %2  %3  %4  %5\n"_s.arg(entry.id, -8).arg(localTime(entry.time), -19).arg(entry.items, 6)
                    .arg(QString(batchStateKey(entry.state)), -13).arg(where);
    }
    return text;
}

QByteArray historyJson(const QList<BatchEntry>& history)
{
    QJsonArray list;
    for (const BatchEntry& entry : history)
        list.append(QJsonObject{{u"id"_s, entry.id},
                                {u"journal"_s, entry.journal},
                                {u"time"_s, entry.time.toString(Qt::ISODateWithMs)},
                                {u"folder"_s, entry.folder},
                                {u"items"_s, qint64(entry.items)},
                                {u"state"_s, QString(batchStateKey(entry.state))},
                                {u"problem"_s, entry.problem.isEmpty() ? QJsonValue() : QJsonValue(entry.problem)}});
    return QJsonDocument(list).toJson(QJsonDocument::Indented);
}

QString undoPreviewText(const UndoPreview& preview)
{
    // The items that stay are the rest: with 10 items and 7 to restore, this reads "7 items go
    // back, 3 stay".
    const qsizetype back = preview.toRestore();
    QString text = u"Undoing batch %1: %2 items go back, %3 stay\n"_s.arg(JournalStore::batchId(preview.journal))
                       .arg(back).arg(preview.items.size() - back);
    for (const UndoItem& item : preview.items) {
        // An item with no reason goes back and shows as original <- current; any other stays,
        // showing "gone" when it has no current name.
        if (item.reasonId == ReasonId::None)
            text += u"  back   %1 <- %2\n"_s.arg(item.original, item.current);
        else
            text += u"  stays  %1 (%2): %3\n"_s.arg(item.original, item.current.isEmpty() ? u"gone"_s : item.current,
                                                   item.reason);
    }
    return text;
}
