// HTML read as the plain characters a reader would see, without any display.
#pragma once

#include <QString>

/// Whether every character of `text` has a code in Mac OS Roman.
bool isMacRomanText(const QString& text);

/// The visible text of an HTML document or fragment: tags dropped (line breaks for <br> and block
/// elements), comments, scripts, styles and the title left out, white space collapsed as a
/// browser does, and character references decoded. Unknown references stay as written.
QString htmlToPlainText(const QString& html);
