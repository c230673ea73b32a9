// LaunchDecision: what the launcher does, decided from its inputs alone (no display, no exec).
#pragma once

#include "platform/Value.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class Bundle;

/// The strings tables the launcher reads: "ui_tvl" for its own texts and "InfoPlist" for the
/// application's name.
struct LauncherTables {
    /// The text of `key` in "ui_tvl", or `defaultText` when the table lacks the key.
    std::function<QString(const QString& key, const QString& defaultText)> ui_tvl;
    /// The text of `key` in "InfoPlist"; nothing when the table has no entry for the key.
    std::function<std::optional<QString>(const QString& key)> infoPlist;

    /// The tables of `bundle`, which must outlive them.
    static LauncherTables of(const Bundle& bundle);
};

/// The text of `key` in the "ui_tvl" table, or `defaultText` when the table lacks it.
QString LocalizedStringForKey(const LauncherTables& tables, const QString& key, const QString& defaultText);

/// The text of `key` in the "InfoPlist" table; when the table has no entry, the text of the key
/// in the information property list `info`; nothing when neither has one.
std::optional<QString> LocalizedInfoStringForKey(const LauncherTables& tables, const Value& info,
                                                 const QString& key);

/// The alert shown when the system is too old.
struct AlertPanelTexts {
    QString title;           ///< the window's title: the application's name, or empty
    QString message;         ///< "s002" with the name and the minimum version
    QString informativeText; ///< "s003" or "s006" with the minimum version
    QString defaultButton;   ///< "s004" with an update offer, else "s005"
    std::optional<QString> alternateButton; ///< "s005" with an update offer, else none
    friend bool operator==(const AlertPanelTexts&, const AlertPanelTexts&) = default;
};

/// What the launcher does next.
struct LaunchPlan {
    enum class Step {
        NotInBundle,      ///< no "CFBundleExecutable": report it and exit with status 1
        ShowAlert,        ///< the system is too old: show `alert`, then see alertOutcome()
        StartMainProgram, ///< replace the process with the executable `mainProgramName`
    };
    Step step = Step::NotInBundle;
    QString minimumVersion;      ///< as the information property list gives it, or "10.3.9"
    AlertPanelTexts alert;       ///< for ShowAlert
    bool updateOffered = false;  ///< for ShowAlert: same major and minor as the minimum
    QString mainProgramName;     ///< for StartMainProgram: "<CFBundleExecutable>.real"
};

/// Decides from the information property list `info`, the running system's version text
/// (nothing when it could not be read) and the strings tables, touching nothing else. A system
/// whose version is missing or empty counts as too old, without an update offer.
LaunchPlan planLaunch(const Value& info, const std::optional<QString>& productVersion,
                      const LauncherTables& tables);

/// What a modal alert run returns: the default button, or the second one (also on Escape).
enum AlertReturn : int { AlertAlternateReturn = 0, AlertDefaultReturn = 1 };

/// What the launcher does once the alert is answered.
struct AlertOutcome {
    bool openSoftwareUpdate = false; ///< only with an update offer and the default button
    int exitStatus = 0;              ///< 0 whichever button was chosen
    friend bool operator==(const AlertOutcome&, const AlertOutcome&) = default;
};

/// What follows the alert of `plan` answered with `choice` (an AlertReturn): Software Update
/// opens only when an update was offered and the default button chosen; the exit status is 0.
AlertOutcome alertOutcome(const LaunchPlan& plan, int choice);

/// The line written to standard error when the launcher runs outside a bundle, naming the
/// launcher by `argument0` as it was invoked.
QByteArray notInBundleMessage(const QByteArray& argument0);
