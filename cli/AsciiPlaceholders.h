// ASCII spellings of the naming placeholders, for keyboards without guillemets.
#pragma once

#include <QString>

class VOKApplication;

/// `text` with {#}, {folder}, {date FORMAT}, {meta:TAG} and the ten layout tokens such as {YYYY-MM-DD}
/// replaced by the placeholders the engine knows (in the engine's own, possibly translated,
/// token texts). Any other braces are left as they stand.
QString expandAsciiPlaceholders(const QString& text, const VOKApplication& engine);
