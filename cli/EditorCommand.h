// EditorCommand: the user's text editor, found and started as a shell would, without a shell.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

/// The words of `command` as a POSIX shell splits a simple command, without running a shell:
/// blanks (space, TAB, line break) part words; '...' keeps everything in it as written;
/// "..." keeps everything but a backslash before " \ $ ` or a line break, which it drops; a
/// backslash outside quotes keeps the next character as written. Nothing is expanded: $VAR,
/// ~, * and `...` stay as they are. Or why it does not split (a quote left open, no word).
std::variant<QStringList, QString> splitShellWords(const QString& command);

/// The editor the user chose, split into words: `visual` ($VISUAL) when set, else `editor`
/// ($EDITOR); or why there is none.
std::variant<QStringList, QString> chosenEditor(const QString& visual, const QString& editor);

/// Runs `command` with `file` as its last argument, on this program's terminal and in its
/// environment, and waits for it to end; the program is looked up in PATH as a shell does.
/// Nothing when it ended with status 0, else why its edit is not taken.
std::optional<QString> runEditor(const QStringList& command, const QString& file);
