// Name generation: the new name of one item from the rename settings.
#include "engine/VOKApplication.h"
#include "platform/PathNames.h"
#include "support/VOK_NSStringAdditions.h"

namespace {

const QString counterPlaceholder = QStringLiteral("«#»");
const QString folderPlaceholder = QStringLiteral("«ƒ»");

QString replaceAll(const QString& text, const QString& search, const QString& replacement)
{
    return *VOK_NSStringAdditions::snr(text, search, replacement);
}

} // namespace

void VOKApplication::advanceCounters()
{
    // Counters wrap like the 32-bit integers they are instead of overflowing.
    _prefix_start_num = qint32(quint32(_prefix_start_num) + quint32(_prefix_ai_counter));
    _suffix_start_num = qint32(quint32(_suffix_start_num) + quint32(_suffix_ai_counter));
}

QString VOKApplication::counterText(qint32 counter, qint32 rowCount, bool leadingZeros, qint32 minimumDigits) const
{
    return leadingZeros ? addLeadingZeros(LeadingZerosArgs{counter, rowCount, minimumDigits}) : QString::number(counter);
}

QString VOKApplication::namePart(const QString& text, std::optional<Date> date, const QString& counter,
                                 const QString& folderName) const
{
    // Without a date the date placeholders stay as they are.
    const QString dated = date ? replaceInsertConstants(text, *date) : text;
    return replaceAll(replaceAll(dated, counterPlaceholder, counter), folderPlaceholder, folderName);
}

QString VOKApplication::scriptStep(const QString& before, const Value& result)
{
    if (const auto text = result.text())
        return *text;
    // A failing handler leaves the text as it was before this step; the reason is kept.
    const ValueList pair = result.array();
    last_naming_failure = pair.size() == 2 ? NamingFailure{pair.at(0).intValue(), pair.at(1).toString()}
                                           : NamingFailure{0, QStringLiteral("The script gave no text.")};
    return before;
}

QString VOKApplication::nameWithoutExtension(const QString& oldName)
{
    const qsizetype dot = oldName.lastIndexOf(u'.');
    return dot < 0 ? oldName : oldName.left(dot);
}

QString VOKApplication::baseOfOldName(const QString& oldName)
{
    QString base = nameWithoutExtension(oldName);
    const QString search = _filename_search_1.value_or(QString());
    if (!search.isEmpty()) {
        const QString replacement = _filename_replace_1.value_or(QString());
        base = _search_type_1 == QStringLiteral("GREP")
                   ? scriptStep(base, snrGrep(base, search, replacement, _snr_consider_case_1))
                   : replaceAll(base, search, replacement);
    }
    // Counts past the base's length leave it empty; a negative start counts as 0.
    if (_trim_start > 0)
        base = base.mid(std::min<qsizetype>(_trim_start, base.size()));
    if (_trim_end > 0)
        base.chop(std::min<qsizetype>(_trim_end, base.size()));
    else if (_trim_end < 0)
        base = base.right(-qint64(_trim_end));
    if (_change_case)
        base = changeCase(base, _case_transformation.value_or(QString()));
    if (_orig_strip_diacriticals)
        base = scriptStep(base, stripDiacitics(base));
    return base;
}

QString VOKApplication::newExtension(const QString& oldName) const
{
    const qsizetype dot = oldName.lastIndexOf(u'.');
    QString extension = _use_new_extension ? _extension.value_or(QString()) : dot < 0 ? QString() : oldName.mid(dot);
    if (_ext_change_case)
        extension = changeCase(extension, _ext_case_transformation.value_or(QString()));
    return extension;
}

QString VOKApplication::uniqueName(const QString& location, const QString& name, const QString& oldName)
{
    QString finalName = name;
    if (duplicate_check_list.contains(location, finalName)) {
        // The number goes before the extension, which the same rules give again.
        const QString extension = newExtension(oldName);
        finalName = duplicate_check_list.firstFreeNumberedName(location, name.chopped(extension.size()), extension);
    }
    duplicate_check_list.append(location, finalName);
    return finalName;
}

QString VOKApplication::composeNewName(const NewNameArgs& args)
{
    last_naming_failure.reset();
    const QString folderName = lastPathComponent(args.location);

    QString newName = namePart(_prefix.value_or(QString()), args.prefixDate,
                               counterText(_prefix_start_num, args.rowCount, _prefix_add_leading_zeros,
                                           _prefix_add_leading_zeros_min),
                               folderName);
    if (_inc_original_name)
        newName += baseOfOldName(args.oldName);
    newName += namePart(_suffix.value_or(QString()), args.suffixDate,
                        counterText(_suffix_start_num, args.rowCount, _suffix_add_leading_zeros,
                                    _suffix_add_leading_zeros_min),
                        folderName);
    // Each counter was read once above, so advancing both here is the same as advancing each
    // right after its own part, on every call.
    advanceCounters();
    return newName + newExtension(args.oldName);
}

QString VOKApplication::generateNewName(const NewNameArgs& args)
{
    const QString name = composeNewName(args);
    return args.uniquenessCheck ? uniqueName(args.location, name, args.oldName) : name;
}
