// RelistedOrder: the rows of a new listing in the order the user gave the rows before.
#pragma once

#include "platform/ItemRecord.h"

/// `listed` put into the order of `former`: rows of items `former` holds too (the same folder
/// and name) come in the order they had there, and each new row goes right after the row
/// that came before it in the listing, so a re-listing keeps a dragged or sorted order.
ItemRecords inFormerOrder(ItemRecords listed, const ItemRecords& former);
