// OneRowPerItem: a listing's rows with no item twice, however many paths given lead to it.
#pragma once

#include "platform/ItemRecord.h"

/// Drops every row after the first of the same item. An item is an entry of a folder: its name
/// in the folder known by its identity (device and inode), so "images/abc.png" given beside the
/// folder "images", or a folder reached through a link, is one item, while two hard links of
/// one file, two entries, stay two rows. A folder whose identity cannot be read is known by its
/// path. With `held`, rows of the items it has rows of are dropped too: rows added to a table.
void keepOneRowPerItem(ItemRecords& rows, const ItemRecords& held = {});
