// Name generation with placeholders: prefixes and suffixes full of counter, folder, free-form
// date and layout tokens, with any counters and any date. Names that come out the same in a
// batch are numbered apart.
#include "engine/VOKApplication.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTimeZones.h"
#include "platform/FileNames.h"

#include <QSet>

#include <cstdint>

namespace {

// Zero-padding widths this large make names no file system takes; the command line's own cap is
// the command-line harness's concern.
constexpr qint32 largestMinimumDigits = 4096;
constexpr int namesPerBatch = 3;

void takeCounter(FuzzInput& input, qint32& start, qint32& step, bool& zeros, qint32& minimum)
{
    start = input.takeValue<qint32>();
    step = input.takeValue<qint32>();
    zeros = input.takeByte() & 1;
    minimum = input.takeValue<qint32>() % (largestMinimumDigits + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    VOKApplication& engine = fuzzEngine();
    engine.setConstantData(ValueList(24, Value(QString())));
    engine.duplicate_check_list.clear();
    useFuzzTimeZone(input.takeByte());
    takeCounter(input, engine._prefix_start_num, engine._prefix_ai_counter, engine._prefix_add_leading_zeros,
                engine._prefix_add_leading_zeros_min);
    takeCounter(input, engine._suffix_start_num, engine._suffix_ai_counter, engine._suffix_add_leading_zeros,
                engine._suffix_add_leading_zeros_min);
    engine._inc_original_name = input.takeByte() & 1;
    const qint32 rowCount = input.takeValue<qint32>();
    const std::optional<Date> prefixDate = Date{input.takeValue<double>()};
    const std::optional<Date> suffixDate = Date{input.takeValue<double>()};
    const QList<QByteArray> texts = input.takePieces('\0');
    engine._prefix = fileNameToText(texts.value(0));
    engine._suffix = fileNameToText(texts.value(1));
    const QString oldName = fileNameToText(texts.value(2));
    const QString location = fileNameToText(texts.value(3));

    QSet<QString> names;
    for (int i = 0; i < namesPerBatch; ++i)
        names.insert(engine.generateNewName(NewNameArgs{oldName, rowCount, true, location, prefixDate, suffixDate}));
    fuzzCheck(names.size() == namesPerBatch, "names that come out the same in a batch are numbered apart");
    return 0;
}
