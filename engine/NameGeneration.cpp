// Name generation: the new name of one item from the rename settings as they stand.
#include "engine/NameMaker.h"
#include "engine/VOKApplication.h"

QString VOKApplication::generateNewName(const NewNameArgs& args)
{
    // The settings fields hold the live counters: one name made from them advances them.
    const RenameRules rules = renameRules();
    NameMaker maker(*this, rules, {_prefix_start_num, _suffix_start_num}, duplicate_check_list);
    QString name =
        maker.composeNewName(args.oldName, args.kind, args.location, args.rowCount, args.prefixDate, args.suffixDate);
    _prefix_start_num = maker.counters().prefix;
    _suffix_start_num = maker.counters().suffix;
    last_naming_failure = maker.lastFailure();
    if (maker.userCodeFailure())
        user_code_failure = maker.userCodeFailure();
    // The preview shows why a step of the chain makes no name, as it shows failed user code.
    if (maker.stepError())
        user_code_failure = stepErrorText(*maker.stepError(), rules.oldName.steps);
    return args.uniquenessCheck ? maker.uniqueName(args.location, name, args.oldName, args.kind) : name;
}
