#pragma once

#include <QString>

#include "ormalind/BarCodeParts.h"
#include "ormalind/BarCodeRule.h"
#include "ormalind/RuleItem.h"

namespace tessarin::ormalind {

// What the symbol of a barcode type can encode.
enum class Symbology {
    Any,      // 自定义条码 and a rule without a type: any text
    Gs1,      // EAN-13, EAN-8, UPC-A, ITF-14: digits, ending with a GS1 check digit
    Code39,   // digits, capital letters, blank and - . $ / + %
    Code128,  // printable ASCII
    // GS1-128, GS1 DataMatrix, GS1 QR: a GS1 element string, each item the value of its
    // application identifier
    Gs1ElementString,
};

Symbology SymbologyOf(const QString& barCodeType);

// Raises why an item cannot be part of a barcode of the type: an item that gives no digits in a
// GS1 rule, a constant or manual text with a character the symbol cannot encode.
void CheckItemSymbology(const RuleItem& item, const QString& barCodeType);
// Raises why the rule's items cannot make a barcode of its type as a whole: a GS1 rule that
// does not end with its one check digit, a check digit after an item that is not digits.
void CheckRuleSymbology(const BarCodeRule& rule);
// Raises for a segment holding a character the rule's symbol cannot encode (blank segments of
// values not entered yet pass).
void CheckSegmentCharacters(const BarCodeRule& rule, const BarCodeParts& parts);
// Raises for a barcode text to be stored that is blank, that its symbol cannot encode as a
// whole, or whose check digits are wrong or cannot be computed.
void CheckStoredText(const BarCodeRule& rule, const QString& text);

}  // namespace tessarin::ormalind
