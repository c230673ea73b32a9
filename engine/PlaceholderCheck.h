// PlaceholderCheck: the placeholders of a prefix or suffix that would go into names as typed.
#pragma once

#include <QString>

#include <optional>

class VOKApplication;

/// Why the prefix or suffix text `text`, as the user gave it (ASCII or guillemet placeholders),
/// would not name files as meant: a placeholder the engine does not know ("{YYYY-MM}"), one
/// left open ("{#"), or a date format with a conversion that writes nothing of the date
/// ("{date %Q}"). Braces or guillemets around text that is no placeholder ("{draft}",
/// "«Bonjour»") are plain text. A one-line reason; nothing when the text is fine.
std::optional<QString> placeholderProblem(const QString& text, const VOKApplication& engine);
