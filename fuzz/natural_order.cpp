// Natural name order: on three names cut from the input it must be a strict total order, and
// the keyed sort of a listing must agree with it.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "platform/DirectoryListing.h"
#include "platform/FileNames.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>

// Cuts the input at each slash into names and checks that naturalNameLess is irreflexive,
// antisymmetric, total and transitive on the first three. It then sorts every name with that
// comparison and checks that naturalOrder's index list gives the same sequence, both ascending
// and, read backwards, descending.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    QStringList names;
    for (const QByteArray& piece : input.takePieces('/'))
        names.append(fileNameToText(piece));
    // Padding with empty names means a, b and c exist even when the input holds no slash.
    while (names.size() < 3)
        names.append(QString());
    const QString& a = names[0];
    const QString& b = names[1];
    const QString& c = names[2];

    fuzzCheck(!naturalNameLess(a, a), "irreflexive");
    fuzzCheck(!(naturalNameLess(a, b) && naturalNameLess(b, a)), "antisymmetric");
    fuzzCheck(a == b || naturalNameLess(a, b) || naturalNameLess(b, a), "total: only equal names tie");
    fuzzCheck(!(naturalNameLess(a, b) && naturalNameLess(b, c)) || naturalNameLess(a, c), "transitive");

    QStringList sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(), naturalNameLess);
    const QList<qsizetype> order = naturalOrder(names.size(), [&](qsizetype i) { return names[i]; });
    QStringList keyed;
    for (const qsizetype i : order)
        keyed.append(names[i]);
    fuzzCheck(keyed == sorted, "the keyed order is the comparison's order");
    QStringList descending;
    // Prepending reverses the descending indices, so the result should match the ascending sort.
    for (const qsizetype i : naturalOrder(names.size(), [&](qsizetype i) { return names[i]; }, true))
        descending.prepend(names[i]);
    fuzzCheck(descending == sorted, "the descending order is the reverse of the ascending one");
    return 0;
}
