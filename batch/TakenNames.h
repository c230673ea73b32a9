// TakenNames: the names a batch may not hand out, as a naming run asks about them one by one.
#pragma once

#include "platform/ItemRecord.h"
#include "platform/TakenNameCheck.h"

/// The check by which counters pass over taken names, judged as planBatch judges a new path:
/// a name is taken when an item is in its folder under it and no included row of `rows` is that
/// item's row (such an item is to move; where its row keeps the name after all, the batch
/// refuses the row onto it as taken). The disk is asked at each call, through folders held open; not to
/// be shared between threads.
TakenNameCheck takenNameCheck(const ItemRecords& rows);
