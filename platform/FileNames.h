// File names as text: UTF-8 bytes, with every other byte kept as a lone surrogate.
#pragma once

#include <QByteArray>
#include <QString>

/// The text of a file name. Valid UTF-8 decodes as usual; every byte that is not part of a
/// valid sequence becomes the lone surrogate U+DC00 + byte, so no name is ever lost.
QString fileNameToText(const QByteArray& bytes);

/// The bytes of a file name given as text: the inverse of fileNameToText. A lone surrogate
/// U+DC80..U+DCFF gives back its byte; any other lone surrogate is encoded as U+FFFD.
QByteArray textToFileName(const QString& text);

/// Whether `text` comes through textToFileName whole: fileNameToText of its bytes gives it back.
/// Not so for a lone surrogate other than a byte's escape, nor for escapes that together spell a
/// valid UTF-8 sequence (the name would read back as that character, not as the escapes).
bool isFileNameText(const QString& text);
