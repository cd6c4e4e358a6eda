#pragma once

#include <QString>
#include <vector>

#include "ormalind/BarCodeRule.h"
#include "ormalind/Gs1ApplicationIdentifiers.h"

namespace tessarin::ormalind {

// The GS1 separator between a variable-length value and the next identifier (FNC1 in a
// symbol, the GS character in a scanner's text).
inline constexpr QChar kGs1Separator = QChar(0x1D);

// One element of a GS1 element string: an application identifier and its value.
struct Gs1Element {
    const Gs1ApplicationIdentifier* ai = nullptr;
    QString value;
};

// Whether barcodes of the type are printed and scanned as GS1 element strings ("GS1-128",
// "GS1 DataMatrix", "GS1 QR").
bool IsGs1ElementStringType(const QString& barCodeType);

// The elements of a stored barcode text of a GS1 rule, in rule order: a fixed-length value as
// its segment is, a variable-length one without the blanks that align it in its segment.
// Raises for an item without a supported identifier.
std::vector<Gs1Element> Gs1Elements(const BarCodeRule& rule, const QString& storedText);

// The element string: identifiers and values in order, the separator after a value that
// needs one unless it is the last.
QString Gs1ElementString(const std::vector<Gs1Element>& elements, QChar separator = kGs1Separator);
// "(01)06901234567892(17)251231(10)A1": the line printed under a symbol; with '[' and ']' the
// input of a symbol encoder in GS1 mode.
QString Gs1Bracketed(const std::vector<Gs1Element>& elements, QChar open = u'(',
                     QChar close = u')');

// The barcode type a printed barcode of the rule is drawn as: the rule's type, and for a GS1
// rule a blank and the element string bracketed for the symbol encoder after it ("GS1-128
// [01]…[17]…"; GS1 values hold no blanks). A text whose elements the rule cannot give prints by
// the type alone.
QString PrintedTypeOf(const BarCodeRule& rule, const QString& text);
// The GS1 barcode type and the bracketed element string of a printed type; false for any other.
bool SplitGs1PrintedType(const QString& printedType, QString* barCodeType, QString* data);

// Raises for the first element whose value its identifier does not allow (dates that are not
// real dates, wrong check digits, characters outside the format), naming identifier and value.
void CheckGs1Elements(const std::vector<Gs1Element>& elements);

}  // namespace tessarin::ormalind
