// PresetOptions: the rules of a preset with the rule options of the command line set over them.
#pragma once

#include "engine/RenameRules.h"

#include <QStringList>

/// `preset` with the fields that the options named in `givenOptions` set taken from `given`, the
/// rules of the command line's options; each option sets its fields whatever its place among the
/// arguments. A --find, --replace, --replace-limit, --replace-nth, --ignore-case, --insert, --remove
/// or --overwrite sets the searches and steps on the old name as a whole.
RenameRules rulesOverPreset(const RenameRules& preset, const RenameRules& given, const QStringList& givenOptions);
