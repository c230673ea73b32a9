// Strings tables: a bundle whose tables are any bytes still answers every look-up with a text,
// falling back to the default text or the key.
#include "fuzz/FuzzCheck.h"
#include "platform/Bundle.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdint>

namespace {

const QString tableNames[] = {QStringLiteral("Localizable"), QStringLiteral("ui")};

// A bundle folder whose tables hold `bytes`, in English and in the user's language, so that
// both look-ups read them.
QString bundleWithTables(const QByteArray& bytes)
{
    static const QTemporaryDir folder;
    const QString bundle = folder.filePath(QStringLiteral("Nominex.app"));
    const QString tables = bundle + QStringLiteral("/Contents/Resources/translations/");
    QDir().mkpath(tables);
    for (const QString& table : tableNames) {
        for (const QString& language : {QStringLiteral("en"), QLocale().name()}) {
            QFile file(tables + table + u'_' + language + QStringLiteral(".qm"));
            fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
                      "the table can be written");
        }
    }
    return bundle;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Bundle bundle(bundleWithTables(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    const QString keys[] = {QStringLiteral("Couldn't find unit designation"), QStringLiteral("«YYYY-MM-DD»"),
                            QStringLiteral("sample_original_name"), QString()};
    for (const QString& table : tableNames) {
        for (const QString& key : keys) {
            fuzzCheck(!bundle.localizedString(key, QStringLiteral("default"), table).isEmpty(),
                      "a look-up gives a translation or the default text");
            fuzzCheck(key.isEmpty() || !bundle.localizedString(key, QString(), table).isEmpty(),
                      "a look-up without a default gives a translation or the key");
        }
    }
    return 0;
}
