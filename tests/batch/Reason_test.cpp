/*
 * Checks the table of reasons through reasonKey, reasonMessage and reasonText. Every id after None
 * up to CompanionRefused must get a kebab-case key and a non-empty sentence, each different from
 * those of every other id, while None gets neither. A fixed list of keys must stay exactly as
 * written, and reasonText must place the details given after the id into the sentence.
 */
#include "batch/Reason.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every id after None, the last one included: an id missing from the table of reasons, or
// sharing its key or sentence with another, shows here.
TEST(Reason, EveryIdHasItsOwnKeyAndSentence)
{
    // Runs of lower-case letters joined by single hyphens: "name-taken" matches, while
    // "Name_taken", "-x" and "" do not, so an empty key for an id left out of the table fails
    // here.
    const QRegularExpression kebabCase(u"^[a-z]+(-[a-z]+)*$"_s);
    QSet<QString> keys;
    QSet<QString> messages;
    // The loop takes the ids as consecutive integers with CompanionRefused last, so an id declared
    // after it would not be visited.
    for (int id = int(ReasonId::None) + 1; id <= int(ReasonId::CompanionRefused); ++id) {
        const QString key = reasonKey(ReasonId(id));
        const QString message = reasonMessage(ReasonId(id));
        EXPECT_TRUE(kebabCase.match(key).hasMatch()) << id << ": \"" << qPrintable(key) << '"';
        EXPECT_FALSE(message.isEmpty()) << qPrintable(key);
        keys.insert(key);
        messages.insert(message);
    }
    // This equals the number of ids visited only when None is 0; then any two ids sharing a key or
    // a sentence leave a set smaller than it.
    const int count = int(ReasonId::CompanionRefused);
    EXPECT_EQ(keys.size(), count);
    EXPECT_EQ(messages.size(), count);
    // None stands for no reason at all, so it has no key and no sentence.
    EXPECT_TRUE(reasonKey(ReasonId::None).isEmpty());
    EXPECT_TRUE(reasonMessage(ReasonId::None).isEmpty());
}

// Scripts match on these texts: they never change.
TEST(Reason, KeysScriptsRelyOnStayAsGiven)
{
    const std::pair<ReasonId, const char*> given[] = {
        {ReasonId::NameTaken, "name-taken"},         {ReasonId::EmptyName, "empty-name"},
        {ReasonId::NameTooLong, "name-too-long"},    {ReasonId::SlashInName, "slash-in-name"},
        {ReasonId::DuplicateTarget, "duplicate-target"}, {ReasonId::Vanished, "vanished"},
        {ReasonId::ReplacedSincePlan, "replaced-since-plan"}, {ReasonId::IoError, "io-error"},
        {ReasonId::MetadataMissing, "metadata-missing"},
        {ReasonId::AbsoluteName, "absolute-name"},   {ReasonId::EmptyFolderName, "empty-folder-name"},
        {ReasonId::DotFolderName, "dot-folder-name"}, {ReasonId::FolderNameTooLong, "folder-name-too-long"},
        {ReasonId::HiddenFolderName, "hidden-folder-name"}, {ReasonId::FolderIsNotAFolder, "folder-is-not-a-folder"},
        {ReasonId::FolderIsLink, "folder-is-link"},   {ReasonId::FolderMovedByBatch, "folder-moved-by-batch"},
        {ReasonId::FolderKept, "folder-kept"},
        {ReasonId::CompanionRefused, "companion-refused"},
    };
    for (const auto& [id, key] : given)
        EXPECT_EQ(reasonKey(id), QLatin1StringView(key));
}

TEST(Reason, TheSentenceCarriesItsDetails)
{
    EXPECT_EQ(reasonText(ReasonId::EmptyName), u"The new name is empty."_s);
    // The detail goes in as it is: its own "%1" stays as text and is not taken as a further
    // placeholder.
    EXPECT_EQ(reasonText(ReasonId::NameTaken, u"c %1"_s),
              u"An item named \"c %1\" is already there and is not renamed away."_s);
    // With two details, the first is quoted in the sentence and the second follows after a colon.
    EXPECT_EQ(reasonText(ReasonId::LeftAtTemporaryName, u".nominex-1-0"_s, u"Why."_s),
              u"The item is left at its temporary name \".nominex-1-0\": Why."_s);
}

} // namespace
