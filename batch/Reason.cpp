/*
 * Maps each ReasonId to a stable key for scripts and a sentence for people, through one table
 * whose position equals the id's value, so a lookup is a single index. A compile-time check ties
 * the table to the enum: a new id with no entry, or an entry out of order, stops the build.
 * reasonMessage translates a sentence in the "Reason" context that QT_TRANSLATE_NOOP marked for
 * extraction. The %1 and %2 placeholders stay in the translated sentence, for reasonText to fill.
 */
#include "batch/Reason.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// One row of the table. The id is read only by the compile-time check. Key and message are string
// literals, so the views and pointers handed out never dangle.
struct ReasonEntry {
    ReasonId id;
    const char* key;
    const char* message;
};

// In the order of ReasonId. The messages keep a detail the row needs (a name, the system's
// text) as %1, %2: a translation may move it.
constexpr ReasonEntry reasons[] = {
    {ReasonId::None, "", ""},
    {ReasonId::EmptyName, "empty-name", QT_TRANSLATE_NOOP("Reason", "The new name is empty.")},
    {ReasonId::DotName, "dot-name",
     QT_TRANSLATE_NOOP("Reason", "\".\" and \"..\" cannot be names: they stand for the folder and its parent.")},
    {ReasonId::SlashInName, "slash-in-name",
     QT_TRANSLATE_NOOP("Reason", "The new name contains \"/\", which would move the item into another folder.")},
    {ReasonId::NulInName, "nul-in-name",
     QT_TRANSLATE_NOOP("Reason", "The new name contains a NUL character, which no file name can hold.")},
    {ReasonId::NotAFileName, "not-a-file-name",
     QT_TRANSLATE_NOOP("Reason", "The new name contains a lone surrogate or escaped bytes that no file name can "
                                 "hold as shown.")},
    {ReasonId::NameTooLong, "name-too-long",
     QT_TRANSLATE_NOOP("Reason", "The new name is longer than 255 bytes, the most a file name can take.")},
    {ReasonId::BecomesHidden, "becomes-hidden",
     QT_TRANSLATE_NOOP("Reason", "The new name starts with \".\", which would hide the item; its old name did not.")},
    {ReasonId::Vanished, "vanished", QT_TRANSLATE_NOOP("Reason", "The item is not there: %1.")},
    {ReasonId::JournalFolder, "journal-folder",
     QT_TRANSLATE_NOOP("Reason", "The folder holds the journals undo needs (\"%1\"): it stays where it is.")},
    {ReasonId::InJournalFolder, "in-journal-folder",
     QT_TRANSLATE_NOOP("Reason", "The item is in the folder of the journals undo needs (\"%1\").")},
    {ReasonId::DuplicateItem, "duplicate-item", QT_TRANSLATE_NOOP("Reason", "Another row already renames this item.")},
    {ReasonId::DuplicateTarget, "duplicate-target",
     QT_TRANSLATE_NOOP("Reason", "Another row already gives an item the name \"%1\".")},
    {ReasonId::NameTaken, "name-taken",
     QT_TRANSLATE_NOOP("Reason", "An item named \"%1\" is already there and is not renamed away.")},
    {ReasonId::ReplacedSincePlan, "replaced-since-plan",
     QT_TRANSLATE_NOOP("Reason", "The item was replaced by another one after the plan was made.")},
    {ReasonId::IoError, "io-error", QT_TRANSLATE_NOOP("Reason", "The system could not move the item: %1.")},
    {ReasonId::JournalNotWritten, "journal-not-written",
     QT_TRANSLATE_NOOP("Reason", "Not renamed: the journal could not be written.")},
    {ReasonId::BatchStopped, "batch-stopped",
     QT_TRANSLATE_NOOP("Reason", "Not renamed: the batch stopped, as its journal could not record the move.")},
    {ReasonId::CycleTakenBack, "cycle-taken-back",
     QT_TRANSLATE_NOOP("Reason", "Moved back to its old name: \"%1\" could not take its new name, and the names "
                                 "it takes part in go round in a circle.")},
    {ReasonId::LeftAtTemporaryName, "left-at-temporary-name",
     QT_TRANSLATE_NOOP("Reason", "The item is left at its temporary name \"%1\": %2")},
    {ReasonId::NotAtBatchNames, "not-at-batch-names",
     QT_TRANSLATE_NOOP("Reason", "The item is at none of the names the batch gave it.")},
    {ReasonId::MoveNotRecorded, "move-not-recorded",
     QT_TRANSLATE_NOOP("Reason", "The journal has no record of this move, so it is not taken back.")},
    {ReasonId::MetadataMissing, "metadata-missing",
     QT_TRANSLATE_NOOP("Reason", "The file has no metadata tag \"%1\", which the new name needs; it keeps its name.")},
    {ReasonId::AbsoluteName, "absolute-name",
     QT_TRANSLATE_NOOP("Reason", "The new name starts with \"/\": an item is only moved into folders inside its own.")},
    {ReasonId::EmptyFolderName, "empty-folder-name",
     QT_TRANSLATE_NOOP("Reason", "The new name has an empty part, between two \"/\" or after the last one.")},
    {ReasonId::DotFolderName, "dot-folder-name",
     QT_TRANSLATE_NOOP("Reason", "\".\" and \"..\" cannot be folders of a new name: an item is only moved into "
                                 "folders inside its own.")},
    {ReasonId::FolderNameTooLong, "folder-name-too-long",
     QT_TRANSLATE_NOOP("Reason", "The folder \"%1\" of the new name is longer than 255 bytes, the most a name can take.")},
    {ReasonId::HiddenFolderName, "hidden-folder-name",
     QT_TRANSLATE_NOOP("Reason", "The folder \"%1\" of the new name starts with \".\", which would hide the item.")},
    {ReasonId::FolderIsNotAFolder, "folder-is-not-a-folder",
     QT_TRANSLATE_NOOP("Reason", "\"%1\" is already there and is not a folder, so the item cannot move into it.")},
    {ReasonId::FolderIsLink, "folder-is-link",
     QT_TRANSLATE_NOOP("Reason", "\"%1\" is a symbolic link: an item is never moved through a link, which could "
                                 "lead out of its folder.")},
    {ReasonId::FolderMovedByBatch, "folder-moved-by-batch",
     QT_TRANSLATE_NOOP("Reason", "The folder \"%1\" of the new name is an item this batch renames, or a name it "
                                 "gives another item.")},
    {ReasonId::FolderKept, "folder-kept",
     QT_TRANSLATE_NOOP("Reason", "The batch made this folder, but it is kept: %1.")},
    {ReasonId::CompanionRefused, "companion-refused",
     QT_TRANSLATE_NOOP("Reason", "Its companion file \"%1\" cannot be renamed, and the files of one name are renamed "
                                 "together or not at all.")},
};

// Walks the table and fails at the first entry whose id does not match its position. For example,
// swapping DotName and SlashInName makes entry 2 hold id 3, and the check fails there.
constexpr bool listsEveryIdInOrder()
{
    for (size_t i = 0; i < std::size(reasons); ++i) {
        if (reasons[i].id != ReasonId(i))
            return false;
    }
    // The loop only reads entries that are present, so an id added to the enum but left out of the
    // table would pass it. This size test catches that case: the table must end at the last id.
    return std::size(reasons) == size_t(ReasonId::CompanionRefused) + 1;
}
static_assert(listsEveryIdInOrder(), "the table of reasons lists every ReasonId once, in its order");

// Indexes by the enum's numeric value, which is correct only because the static_assert guarantees
// that entry i is ReasonId(i).
const ReasonEntry& entryOf(ReasonId id)
{
    return reasons[size_t(id)];
}

} // namespace

QLatin1StringView reasonKey(ReasonId id)
{
    // Views the key literal without copying it; None yields an empty view.
    return QLatin1StringView(entryOf(id).key);
}

QString reasonMessage(ReasonId id)
{
    // The context "Reason" must match the one in QT_TRANSLATE_NOOP for the lookup to find the
    // translation. When no translation is loaded, Qt returns the English text as written in the
    // table.
    return QCoreApplication::translate("Reason", entryOf(id).message);
}
