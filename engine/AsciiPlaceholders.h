// ASCII spellings of the naming placeholders, for keyboards without guillemets.
#pragma once

#include <QString>

#include <optional>

class VOKApplication;

/// `text` with {#}, {folder}, {date FORMAT}, {meta:TAG} and the ten layout tokens such as {YYYY-MM-DD}
/// replaced by the placeholders the engine knows (in the engine's own, possibly translated,
/// token texts). Any other braces are left as they stand. Both front ends read their prefix and
/// suffix through it, so a text means the same in the window and on the command line.
QString expandAsciiPlaceholders(const QString& text, const VOKApplication& engine);

/// The engine's placeholder that the ASCII placeholder `{inner}` stands for; nothing when
/// `inner` is none of them.
std::optional<QString> engineFormOfAscii(const QString& inner, const VOKApplication& engine);

/// Whether `token`, a whole «…» text, is one of the ten layout tokens in the engine's own texts.
bool isEngineLayoutToken(const QString& token, const VOKApplication& engine);
