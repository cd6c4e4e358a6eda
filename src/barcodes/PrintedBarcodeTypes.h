#pragma once

#include "controls/Grid.h"
#include "print/PrintControl.h"

namespace tessarin::ormalind {
class RuleManager;
}

namespace tessarin {

// The barcode type of each barcode a grid shows, from the rule in its row (rules loaded once
// each), for the symbols the print control draws: a barcode of an EAN-13 rule prints as
// EAN-13, one of a Code 39 rule as Code 39, one of a GS1 rule as its GS1 symbol of the element
// string.
PrintControl::BarcodeTypeOf PrintedBarcodeTypes(const controls::Grid& grid, int barCodeCol,
                                                int ruleIdCol, const ormalind::RuleManager& rules);

}  // namespace tessarin
