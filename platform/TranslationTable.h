// TranslationTable: a Qt strings table (.qm) whose layout is checked before Qt reads it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QTranslator>

#include <memory>

/// A strings table read from a file. Qt trusts every length and offset inside a table, so a
/// damaged one could make it read far outside the file; a table is handed to Qt only after
/// its sections have been walked here with bounds checks, from bytes this object keeps alive.
class TranslationTable {
public:
    /// The table in the file `path`; nothing when the file is absent, unreadable or damaged.
    static std::unique_ptr<TranslationTable> load(const QString& path);
    /// Whether `bytes` is a complete, well-formed table that loads no other file.
    static bool isWellFormed(QByteArrayView bytes);

    /// The translation of `source` in `context`; empty when the table has none.
    QString translate(const char* context, const char* source) const;

private:
    explicit TranslationTable(QByteArray bytes) : bytes_(std::move(bytes)) {}

    QByteArray bytes_;
    QTranslator translator_;
};
