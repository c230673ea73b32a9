/*
 * Decides what the launcher does next from the information property list, the system's version
 * text and the strings tables, without showing anything or starting a process. planLaunch reads
 * the executable name and the minimum version and compares version triples. It then either names
 * the main program or calls alertTexts, which looks texts up through LocalizedStringForKey and
 * LocalizedInfoStringForKey and fills their placeholders with formatWithTexts. LauncherTables::of
 * binds both lookups to a Bundle that must outlive them, and alertOutcome turns the answered alert
 * into whether to open updates and the exit status.
 */
#include "launcher/LaunchDecision.h"

#include "launcher/VersionComponents.h"
#include "platform/Bundle.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// A key of the "ui_tvl" table and the text used when the table lacks it.
struct TableText {
    QString key;
    QString defaultText;
};

// Keys and fallback texts of the alert; their "%@" places are filled by formatWithTexts.
const TableText unnamedApplication{u"s001"_s, u"This application"_s};
const TableText requiresMessage{u"s002"_s, u"%@ requires Mac OS X %@ or later."_s};
const TableText updateInformative{u"s003"_s, u"Please use Software Update to upgrade to Mac OS X %@ or later.\n"_s};
const TableText updateButton{u"s004"_s, u"Open Software Update"_s};
const TableText quitButton{u"s005"_s, u"Quit"_s};
const TableText installInformative{u"s006"_s, u"Please install Mac OS X %@ or later.\n"_s};

// Used when the information property list gives no minimum version, or an empty one.
const QString fallbackMinimumVersion = u"10.3.9"_s;

QString tableText(const LauncherTables& tables, const TableText& text)
{
    return LocalizedStringForKey(tables, text.key, text.defaultText);
}

// The platform's object format as the tables use it: "%@" takes the next text, "%n$@" the n-th
// (so a translation may reorder them), "%%" is one percent sign. A text the format asks for
// but was not given is empty.
QString formatWithTexts(const QString& format, const QStringList& texts)
{
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%' || i + 1 == format.size()) {
            result += format[i];
        } else if (format[i + 1] == u'%' || format[i + 1] == u'@') {
            // Each "%@" takes the next text in order; past the end of the list, QStringList::value
            // gives an empty text.
            result += format[i + 1] == u'%' ? u"%"_s : texts.value(next++);
            ++i;
        } else {
            qsizetype end = i + 1;
            while (end < format.size() && end - i <= 3 && format[end].isDigit())
                ++end;
            const bool positional = end > i + 1 && format.mid(end, 2) == u"$@";
            // For "%2$@" with texts {"A", "B"}, the digits "2" give index 1 and so "B"; "%0$@"
            // asks for index -1 and gets an empty text. A "%" followed by anything else is copied
            // alone.
            result += positional ? texts.value(format.mid(i + 1, end - i - 1).toInt() - 1) : u"%"_s;
            // end + 1 is the "@", and the loop's ++i steps past it.
            i = positional ? end + 1 : i;
        }
    }
    return result;
}

AlertPanelTexts alertTexts(const LaunchPlan& plan, const Value& info, const LauncherTables& tables)
{
    // Only a missing display name falls back to CFBundleName; an empty one counts as unnamed, so
    // the "s001" text is shown and the title stays empty.
    std::optional<QString> name = LocalizedInfoStringForKey(tables, info, u"CFBundleDisplayName"_s);
    if (!name)
        name = LocalizedInfoStringForKey(tables, info, u"CFBundleName"_s);
    const bool named = name && !name->isEmpty();
    const QString shownName = named ? *name : tableText(tables, unnamedApplication);

    AlertPanelTexts alert;
    alert.title = named ? *name : QString();
    alert.message = formatWithTexts(tableText(tables, requiresMessage), {shownName, plan.minimumVersion});
    const TableText& informative = plan.updateOffered ? updateInformative : installInformative;
    alert.informativeText = formatWithTexts(tableText(tables, informative), {plan.minimumVersion});
    alert.defaultButton = tableText(tables, plan.updateOffered ? updateButton : quitButton);
    if (plan.updateOffered)
        alert.alternateButton = tableText(tables, quitButton);
    return alert;
}

} // namespace

LauncherTables LauncherTables::of(const Bundle& bundle)
{
    // The bundle answers a key it has no text for with the key itself.
    return {[&bundle](const QString& key, const QString& defaultText) {
                return bundle.localizedString(key, defaultText, u"ui_tvl"_s);
            },
            [&bundle](const QString& key) -> std::optional<QString> {
                // With an empty default, the bundle answers the key itself when it has no
                // translation, and that becomes nothing here.
                const QString text = bundle.localizedString(key, QString(), u"InfoPlist"_s);
                return text == key ? std::nullopt : std::optional<QString>(text);
            }};
}

QString LocalizedStringForKey(const LauncherTables& tables, const QString& key, const QString& defaultText)
{
    return tables.ui_tvl ? tables.ui_tvl(key, defaultText) : defaultText;
}

std::optional<QString> LocalizedInfoStringForKey(const LauncherTables& tables, const Value& info,
                                                 const QString& key)
{
    // The strings table wins over the information property list, so a translated name replaces the
    // list's own.
    if (auto text = tables.infoPlist ? tables.infoPlist(key) : std::nullopt)
        return text;
    return info[key].text();
}

LaunchPlan planLaunch(const Value& info, const std::optional<QString>& productVersion,
                      const LauncherTables& tables)
{
    LaunchPlan plan;
    const std::optional<QString> executable = info[u"CFBundleExecutable"_s].text();
    if (!executable)
        return plan;
    plan.minimumVersion = info[u"LSEnvironment"_s][u"MinimumSystemVersion"_s].toString();
    if (plan.minimumVersion.isEmpty())
        plan.minimumVersion = fallbackMinimumVersion;
    const VersionTriple required = versionTriple(plan.minimumVersion);

    if (productVersion && !productVersion->isEmpty()) {
        const VersionTriple current = versionTriple(*productVersion);
        // The triples are compared major first: against a minimum of "10.3.9", "10.4" reads as
        // (10, 4, 0) and starts the main program.
        if (current >= required) {
            plan.step = LaunchPlan::Step::StartMainProgram;
            plan.mainProgramName = *executable + u".real"_s;
            return plan;
        }
        // An offer is made only when the system is behind in the patch alone: "10.3.5" against
        // "10.3.9" gets one, "10.2.8" does not. A missing or empty version skips this step, so no
        // offer is made.
        plan.updateOffered = current.major == required.major && current.minor == required.minor;
    }
    plan.step = LaunchPlan::Step::ShowAlert;
    // This call comes after updateOffered is set, because the texts and buttons depend on it.
    plan.alert = alertTexts(plan, info, tables);
    return plan;
}

AlertOutcome alertOutcome(const LaunchPlan& plan, int choice)
{
    return {plan.updateOffered && choice == AlertDefaultReturn, 0};
}

QByteArray notInBundleMessage(const QByteArray& argument0)
{
    return "ERROR: " + argument0 + " must be run from inside a .app wrapper\n";
}
