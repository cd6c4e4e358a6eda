#pragma once

#include <QString>

#include "ormalind/BarCodeRule.h"
#include "ormalind/RuleItem.h"

namespace tessarin::ormalind {

// Raises why an item of a GS1 rule cannot give the value of its application identifier: no
// identifier or one not supported, a date identifier without a yymmdd date item, a length the
// identifier does not allow, a data source or constant that cannot give its characters or
// check digit. Names item and identifier.
void CheckGs1Item(const RuleItem& item);

// Raises why the items of a GS1 rule cannot go together: an identifier used twice, one
// missing what it needs (21 or 10 without 01 or 02, 37 without 02, 02 without 37), 01 beside
// 02, or an element string longer than GS1-128 holds.
void CheckGs1Rule(const BarCodeRule& rule);

}  // namespace tessarin::ormalind
