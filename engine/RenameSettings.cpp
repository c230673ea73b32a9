// The rename settings: the 24 rule values read from the controls and stored into the fields.
#include "engine/AsciiPlaceholders.h"
#include "engine/VOKApplication.h"
#include "platform/Exception.h"

#include <variant>

namespace {

using App = VOKApplication;

Value textOf(const TextField* field)
{
    return field ? field->stringValue() : QString();
}

// A prefix or suffix field's text, its ASCII placeholders ({#}, {YYYY-MM-DD}) read as the
// engine's, as the command line reads them.
Value affixOf(const TextField* field, const App& app)
{
    // A null field gives an empty text, which still goes through the placeholder expansion.
    return expandAsciiPlaceholders(field ? field->stringValue() : QString(), app);
}

Value intOf(const TextField* field)
{
    return Value::fromInt(field ? field->intValue() : 0);
}

Value stateOf(const Button* box)
{
    // A null box reads as off; any state other than OffState, a mixed one included, counts as on.
    return Value::fromBool(box && box->state() != Button::OffState);
}

QString titleOf(const PopUpButton* popUp)
{
    // Gives an empty title both for a null pop-up and for one with no selected item, so the case
    // names stored from it can be empty.
    return popUp ? popUp->titleOfSelectedItem().value_or(QString()) : QString();
}

// What the selected row of the extension matrix makes of positions 20 to 22.
struct ExtensionChoice {
    QString extension;
    bool useNewExtension = false;
    bool extChangeCase = false;
};

// Picks the extension outcome from the selected matrix row: row 0 keeps the extension, row 1 takes
// the text field, row 2 takes the pop-up's title, and row 3 only changes case. A missing matrix or
// a row outside 0 to 3 gives the row-0 result.
ExtensionChoice extensionChoice(const App& a)
{
    using Row = ExtensionChoice (*)(const App&);
    static const Row rows[] = {
        [](const App&) { return ExtensionChoice{}; },
        [](const App& a) { return ExtensionChoice{textOf(a.extension).toString(), true, false}; },
        [](const App& a) { return ExtensionChoice{titleOf(a.extension_popup), true, false}; },
        [](const App&) { return ExtensionChoice{QString(), false, true}; },
    };
    const int row = a.extension_matrix ? a.extension_matrix->selectedRow() : -1;
    ExtensionChoice choice = row >= 0 && row < int(std::size(rows)) ? rows[row](a) : ExtensionChoice{};
    // The stored extension always starts with a dot: "jpg" becomes ".jpg". An empty text stays
    // empty rather than becoming a lone ".".
    if (!choice.extension.isEmpty() && !choice.extension.startsWith(u'.'))
        choice.extension.prepend(u'.');
    return choice;
}

// One row per position: the settings field it is stored in, and how the controls give it.
using Field = std::variant<std::optional<QString> App::*, qint32 App::*, bool App::*>;
// Pairs the member a value is stored in with the way the controls produce it, so loading, storing
// and reading the controls all walk one table.
struct Position {
    Field field;
    Value (*fromControls)(const App&);
};

// An entry's index is its position in the settings list. Both constantDataFromControls and
// setConstantData index by this table, so reordering it moves values between fields.
const Position positions[] = {
    {&App::_prefix, [](const App& a) { return affixOf(a.prefix, a); }},
    {&App::_prefix_start_num, [](const App& a) { return intOf(a.prefix_start_num); }},
    {&App::_prefix_ai_counter, [](const App& a) { return intOf(a.prefix_ai_counter); }},
    {&App::_prefix_add_leading_zeros, [](const App& a) { return stateOf(a.prefix_add_leading_zeros); }},
    {&App::_prefix_add_leading_zeros_min, [](const App& a) { return intOf(a.prefix_add_leading_zeros_min); }},
    {&App::_inc_original_name, [](const App& a) { return stateOf(a.inc_original_name); }},
    {&App::_filename_search_1, [](const App& a) { return textOf(a.search_1); }},
    {&App::_filename_replace_1, [](const App& a) { return textOf(a.replace_1); }},
    {&App::_search_type_1,
     [](const App& a) {
         // Only column 1 of the search-type matrix means "GREP". Any other column, or no matrix,
         // gives "literal".
         const bool grep = a.snr_type_1 && a.snr_type_1->selectedColumn() == 1;
         return Value(grep ? QStringLiteral("GREP") : QStringLiteral("literal"));
     }},
    {&App::_snr_consider_case_1, [](const App& a) { return stateOf(a.snr_consider_case_1); }},
    {&App::_trim_start, [](const App& a) { return intOf(a.trim_start); }},
    {&App::_trim_end, [](const App& a) { return intOf(a.trim_end); }},
    {&App::_change_case, [](const App& a) { return stateOf(a.change_case); }},
    {&App::_case_transformation, [](const App& a) { return Value(titleOf(a.the_case)); }},
    {&App::_orig_strip_diacriticals, [](const App& a) { return stateOf(a.orig_strip_diacriticals); }},
    {&App::_suffix, [](const App& a) { return affixOf(a.suffix, a); }},
    {&App::_suffix_start_num, [](const App& a) { return intOf(a.suffix_start_num); }},
    {&App::_suffix_ai_counter, [](const App& a) { return intOf(a.suffix_ai_counter); }},
    {&App::_suffix_add_leading_zeros, [](const App& a) { return stateOf(a.suffix_add_leading_zeros); }},
    {&App::_suffix_add_leading_zeros_min, [](const App& a) { return intOf(a.suffix_add_leading_zeros_min); }},
    {&App::_extension, [](const App& a) { return Value(extensionChoice(a).extension); }},
    {&App::_use_new_extension, [](const App& a) { return Value::fromBool(extensionChoice(a).useNewExtension); }},
    {&App::_ext_change_case, [](const App& a) { return Value::fromBool(extensionChoice(a).extChangeCase); }},
    {&App::_ext_case_transformation, [](const App& a) { return Value(titleOf(a.ext_case)); }},
};

constexpr qsizetype positionCount = qsizetype(std::size(positions));
// Holds the table to the 24 values a rename settings list has.
static_assert(std::size(positions) == 24);

struct Load {
    const App& app;
    // An unset text field loads as a default Value rather than as an empty text.
    Value operator()(std::optional<QString> App::*field) const { return app.*field ? Value(*(app.*field)) : Value(); }
    Value operator()(qint32 App::*field) const { return Value::fromInt(app.*field); }
    Value operator()(bool App::*field) const { return Value::fromBool(app.*field); }
};

struct Store {
    App& app;
    const Value& value;
    void operator()(std::optional<QString> App::*field) const { app.*field = value.text(); }
    void operator()(qint32 App::*field) const { app.*field = value.intValue(); }
    void operator()(bool App::*field) const { app.*field = value.boolValue(); }
};

} // namespace

// Reads the current value of every control in table order, without touching the stored fields. The
// three extension positions each call extensionChoice again.
ValueList VOKApplication::constantDataFromControls() const
{
    ValueList settings;
    settings.reserve(positionCount);
    for (const auto& position : positions)
        settings.append(position.fromControls(*this));
    return settings;
}

void VOKApplication::getConstantData()
{
    // Copies the controls into the stored fields, so that renameRules afterwards agrees with the
    // window.
    setConstantData(constantDataFromControls());
}

void VOKApplication::setConstantData(const ValueList& settings)
{
    // Only a short list is refused. Values past the 24th are ignored.
    if (settings.size() < positionCount)
        throw Exception(Exception::range, QStringLiteral("A rename settings list needs %1 values, not %2.")
                                              .arg(positionCount)
                                              .arg(settings.size()));
    for (qsizetype i = 0; i < positionCount; ++i)
        std::visit(Store{*this, settings.at(i)}, positions[i].field);
}

RenameRules VOKApplication::rulesFromControls() const
{
    // fromSettings builds fresh rules from the 24 values and the two date choices. The assignments
    // below must follow it, because steps, ASCII spelling, double extensions and replaced matches
    // are not in the settings list.
    RenameRules rules = RenameRules::fromSettings(constantDataFromControls(), dateChoiceOf(prefix_date_to_use),
                                                  dateChoiceOf(suffix_date_to_use));
    rules.oldName.steps = name_steps;
    rules.oldName.toAscii = ascii_spelling;
    rules.extension.doubleExtensions = double_extensions;
    rules.oldName.replaceMatches = replace_matches;
    return rules;
}

// Gives the same rules as rulesFromControls, but built from the stored fields and stored date
// choices instead of the live controls. The two differ until getConstantData or setConstantData
// has run.
RenameRules VOKApplication::renameRules() const
{
    ValueList settings;
    settings.reserve(positionCount);
    for (const auto& position : positions)
        settings.append(std::visit(Load{*this}, position.field));
    RenameRules rules = RenameRules::fromSettings(settings, _prefix_date_to_use, _suffix_date_to_use);
    rules.oldName.steps = name_steps;
    rules.oldName.toAscii = ascii_spelling;
    rules.extension.doubleExtensions = double_extensions;
    rules.oldName.replaceMatches = replace_matches;
    return rules;
}

// A null pop-up gives 0. A selected index of 2 gives choice 3.
qint32 VOKApplication::dateChoiceOf(const PopUpButton* popUp)
{
    // The first item of a date pop-up is choice 1.
    return (popUp ? popUp->indexOfSelectedItem() : -1) + 1;
}
