#pragma once

#include <QString>

#include "ormalind/BarCodeParts.h"
#include "ormalind/BarCodeRule.h"

namespace tessarin::ormalind {

// The GS1 modulo-10 check digit of a text of digits (EAN-13, EAN-8, UPC-A, ITF-14): from the
// rightmost digit leftwards the digits weigh 3, 1, 3, ...; the check digit brings the sum to a
// multiple of ten. A null QChar when the text is empty or holds anything but digits.
QChar Gs1CheckDigit(QStringView digits);

// Sets each check-digit segment to the check digit of every character before it, or a blank
// while those are not all digits (values not entered yet).
void FillCheckDigits(const BarCodeRule& rule, BarCodeParts& parts);

// Refuses a barcode text (aligned to the rule's length) whose check-digit segment is not the
// check digit of the characters before it.
void VerifyCheckDigits(const BarCodeRule& rule, const QString& text);

}  // namespace tessarin::ormalind
