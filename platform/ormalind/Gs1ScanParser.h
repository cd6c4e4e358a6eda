#pragma once

#include <QString>
#include <vector>

#include "ormalind/BarCodeRule.h"
#include "ormalind/Gs1ElementString.h"

namespace tessarin::ormalind {

// Whether a scanned text is written as GS1 data: it starts with the symbology identifier of a
// GS1 symbol (]C1, ]d2, ]Q3, ]e0), holds the GS separator, is in the bracketed form
// "(01)…(10)…" or is a GS1 Digital Link URI.
bool IsGs1Scan(const QString& scanned);

// The elements a scan carries, in the order scanned, in any of the forms above or as a bare
// element string. Raises for an identifier the component does not support and for a
// fixed-length value cut short, naming identifier and value; values are not checked here.
std::vector<Gs1Element> ParseGs1Scan(const QString& scanned);

// The stored text of the rule's barcode that a scan carries: each value in the item of its
// identifier, aligned in its segment as composing aligns it, in rule order whatever the order
// scanned. Raises for an identifier the rule does not hold, one scanned twice or missing, a
// value its identifier does not allow or too long for its item, naming identifier and value.
// A text that is no GS1 scan, or a rule that is not a GS1 rule, gives the text back unchanged;
// so does a text without a GS1 mark that does not read as a bare element string (a stored
// text shown without its leading blanks).
QString StoredTextOfScan(const BarCodeRule& rule, const QString& scanned);

}  // namespace tessarin::ormalind
