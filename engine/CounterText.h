// CounterText: counters written in decimal, zero-padded, straight into the text they are part of.
#pragma once

#include <QString>

/// The number of code units `value` takes in decimal, its minus sign included.
qsizetype decimalLength(qint32 value);

/// Appends `value` in decimal to `text`, with zeros in front up to `width` code units in all;
/// the zeros go before a minus sign, as the counters always wrote them.
void appendZeroPadded(QString& text, qint32 value, qsizetype width);
