// StepOrder: the order of a plan's moves, so that each one finds its target free.
#pragma once

#include "batch/PathIndex.h"
#include "batch/PlannedBatch.h"

/// Fills `plan.steps` with the moves of its planned rows and gives a temporary name to the
/// rows that need one. Folders are taken deepest first, so the items inside a folder move
/// while its path is still the one planned. Within a folder, the rows whose new names are
/// other rows' old names form chains and cycles: a chain moves from its free end backwards,
/// a cycle is opened by moving one item to its temporary name and closed by moving it on to
/// its new name last. A change of case alone always goes through the temporary name.
/// `folders` numbers the folder of each row; `links` tells which rows wait for which.
void orderSteps(BatchPlan& plan, const RowFolders& folders, const RowLinks& links);
