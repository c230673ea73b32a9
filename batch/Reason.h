// Reason: why a batch refused a row or could not rename it, as a stable id and a sentence.
#pragma once

#include <QLatin1StringView>
#include <QString>

/// Every refusal and failure a batch gives a row. Scripts read the id (reasonKey), people the
/// sentence (reasonText); the id of a reason never changes once it is given out. A new reason
/// goes last: Reason.cpp's table and its check, and the test of every id, end at the last one.
enum class ReasonId : quint8 {
    None,                ///< the row has no reason: nothing was refused or failed
    EmptyName,           ///< the new name is ""
    DotName,             ///< the new name is "." or ".."
    SlashInName,         ///< the new name holds "/"
    NulInName,           ///< the new name holds U+0000
    NotAFileName,        ///< the new name would not read back from the disk as the same text
    NameTooLong,         ///< the new name takes more than 255 bytes
    BecomesHidden,       ///< the new name starts with "." where the old name did not
    Vanished,            ///< the item is not at its path (the system's text follows)
    JournalFolder,       ///< the item is the folder of the journals, or a folder above it
    InJournalFolder,     ///< the item is inside the folder of the journals
    DuplicateItem,       ///< an earlier row renames the same item
    DuplicateTarget,     ///< an earlier row gives an item the same new path
    NameTaken,           ///< an item that stays where it is holds the new name
    ReplacedSincePlan,   ///< another item took the item's place after the plan was made
    IoError,             ///< the system would not make the move (its text follows)
    JournalNotWritten,   ///< the journal could not be written, so nothing was moved
    BatchStopped,        ///< the journal could not record a move, so the batch stopped first
    CycleTakenBack,      ///< moved back as another item of its circle of names could not move on
    LeftAtTemporaryName, ///< could neither take its new name nor go back to its old one
    NotAtBatchNames,     ///< undo finds the item at none of the names the batch gave it
    MoveNotRecorded,     ///< undo finds no record of the move in the journal
    MetadataMissing,     ///< the item's file lacks a metadata tag the rules put in the name (the tag follows)
    // A new name that makes folders ("sub/x.txt"), and the folders a batch made.
    AbsoluteName,        ///< the new name starts with "/"
    EmptyFolderName,     ///< the new name has an empty part: "//", or a "/" at its end
    DotFolderName,       ///< a folder of the new name is "." or ".."
    FolderNameTooLong,   ///< a folder of the new name takes more than 255 bytes (the folder follows)
    HiddenFolderName,    ///< a folder of the new name starts with "." (the folder follows)
    FolderIsNotAFolder,  ///< a folder of the new name is there as a file (the folder follows)
    FolderIsLink,        ///< a folder of the new name is there as a symbolic link (the folder follows)
    FolderMovedByBatch,  ///< a folder of the new name is an item the batch moves or moves to (the folder follows)
    FolderKept,          ///< undo kept a folder the batch made: it is not empty (the system's text follows)
    CompanionRefused,    ///< a companion file of the item cannot be renamed (its name follows), so neither is the item
};

/// The stable text that names `id` to scripts, in kebab case ("name-taken"); "" for None.
QLatin1StringView reasonKey(ReasonId id);

/// The sentence that tells the user `id`, in the user's language, with its %1, %2... still in it.
QString reasonMessage(ReasonId id);

/// The sentence of `id` with `details` (a name, a path, the system's text) in place of its %1, %2...
template <typename... Details>
QString reasonText(ReasonId id, const Details&... details)
{
    if constexpr (sizeof...(details) == 0)
        return reasonMessage(id);
    else
        return reasonMessage(id).arg(details...);
}
