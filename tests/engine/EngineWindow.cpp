/*
 * Helpers shared by the engine tests. They edit a window field as a user would, fill the window's
 * table with file rows, run makeReplacementNames over every row, and build rows directly for calls
 * that take them.
 */
#include "tests/engine/EngineWindow.h"

#include "platform/NotificationCenter.h"

void EngineWindow::edit(MemoryTextField& field, const QString& text)
{
    field.setStringValue(text);
    // Posting controlTextDidChangeNotification with the field as sender is what the engine's
    // observers receive after a real edit.
    NotificationCenter::defaultCenter().postNotification({controlTextDidChangeNotification, &field});
}

void EngineTest::addRows(const QStringList& names, const QString& location)
{
    for (const QString& name : names) {
        ItemRecord row;
        row.include = true;
        row.original = name;
        row.location = location;
        // Creation at 0 and modification one day later (86400 seconds) keep the two dates apart,
        // so a test can tell which one a name used.
        row.creation = Date{0};
        row.modification = Date{86400};
        row.size = 100;
        window.table.rows.append(row);
    }
}

ItemRecords EngineTest::nameAll(qint32 prefixChoice, qint32 suffixChoice, bool skippedAdvance)
{
    // getConstantData runs before naming. The row count is taken from the table, so the progress
    // texts count every row.
    app.getConstantData();
    const qint32 rows = qint32(window.table.rows.size());
    return app.makeReplacementNames(ReplacementNamesArgs{QString(), Date{0}, QStringLiteral("Naming"),
                                                         QStringLiteral("Row "), QStringLiteral(" of "), QString(),
                                                         QString(), prefixChoice, suffixChoice, rows, skippedAdvance});
}

ItemRecords rowsNamed(const QStringList& names)
{
    ItemRecords rows;
    for (const QString& name : names)
        rows.append({name, QStringLiteral("/p/"), QString(), Date{0}, Date{0}, 0, true});
    return rows;
}
