#include "engine/DuplicateCheckList.h"

void DuplicateCheckList::append(const QString& path)
{
    list_.append(path);
    index_.insert(path);
}

void DuplicateCheckList::clear()
{
    list_.clear();
    index_.clear();
    firstFreeHint_.clear();
}

qint32 DuplicateCheckList::firstFreeNumber(const QString& stem, const QString& extension)
{
    qint32& number = firstFreeHint_[{stem, extension}];
    number = std::max(number, 1);
    while (contains(stem + u' ' + QString::number(number) + extension))
        ++number;
    return number;
}
