// Image content: whether a file's leading bytes are those of a kind that can carry a capture date.
#pragma once

#include <QByteArrayView>
#include <QString>

/// How many leading bytes mayHoldCaptureDate looks at.
inline constexpr qsizetype imageSignatureLength = 16;

/// Whether `leadingBytes` begin a file of a kind that can record when its picture was taken:
/// JPEG, TIFF and the camera raw formats, PNG, WebP, HEIF/AVIF and other ISO media files,
/// QuickTime, JPEG XL and Photoshop documents. The name of a file plays no part.
bool mayHoldCaptureDate(QByteArrayView leadingBytes);

/// The same for the regular file at `path` (a final link followed); false for anything else,
/// and for a file that cannot be read. Never waits on a pipe or a device.
bool fileMayHoldCaptureDate(const QString& path);
