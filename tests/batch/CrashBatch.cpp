/*
 * Builds the crash test's batch from one list of old and new names. The files are the old names,
 * and each row moves an old name to its new one in the given location, so files and rows always
 * agree.
 */
#include "CrashBatch.h"

using namespace Qt::StringLiterals;

namespace {

// Pads the number to five digits: name(u"chain"_s, 7) gives "chain-00007".
QString name(const QString& kind, int number)
{
    return kind + u'-' + QString::number(number).rightJustified(5, u'0');
}

// old name -> new name of every row, kind by kind.
QList<QPair<QString, QString>> renames(int groups)
{
    QList<QPair<QString, QString>> renames;
    // Chain n goes to n+1. With 3 groups, chain-00003 must first move to the free chain-00004, the
    // reverse of table order.
    for (int n = 1; n <= groups; ++n)
        renames.append({name(u"chain"_s, n), name(u"chain"_s, n + 1)});
    for (int n = 0; n < groups; ++n) {
        renames.append({name(u"swap"_s, 2 * n), name(u"swap"_s, 2 * n + 1)});
        renames.append({name(u"swap"_s, 2 * n + 1), name(u"swap"_s, 2 * n)});
        for (int k = 0; k < 3; ++k)
            renames.append({name(u"cycle"_s, 3 * n + k), name(u"cycle"_s, 3 * n + (k + 1) % 3)});
        renames.append({name(u"Case"_s, n) + u".JPG"_s, name(u"Case"_s, n) + u".jpg"_s});
    }
    return renames;
}

} // namespace

QStringList crashBatchFiles(int groups)
{
    QStringList files;
    for (const auto& [original, newName] : renames(groups))
        files.append(original);
    return files;
}

QList<BatchRow> crashBatchRows(const QString& location, int groups)
{
    QList<BatchRow> rows;
    for (const auto& [original, newName] : renames(groups))
        rows.append({true, original, newName, location});
    return rows;
}
