#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "ormalind/BarCodeData.h"
#include "ormalind/BarCodeParts.h"
#include "ormalind/BarCodeRule.h"

namespace tessarin::ormalind {

// One segment per rule item from the values, each item checked first. `current` holds the
// segments the user may have overwritten (manual, serial, undefined); it may be null.
std::shared_ptr<BarCodeParts> ComposeParts(const BarCodeData& data, const BarCodeRule& rule,
                                           const BarCodeParts* current);

// The segments a user entered, each trimmed and aligned in its item as composing aligns it;
// refused when their number is not the rule's.
std::shared_ptr<BarCodeParts> AlignedParts(const BarCodeRule& rule, const BarCodeParts& entered);

// Fills the values from a barcode text of the rule. A text shorter than the rule is read as
// one whose leading blanks were trimmed. Refused for a text of another length and for a
// stock-code segment that differs from data's stock code; nothing changes on refusal.
void DecodeBarCodeText(const QString& text, const BarCodeRule& rule, BarCodeData& data);

// The first price, date or shelf-life item of the rule whose value is blank, by its data
// source type: such a value is part of what the barcode says, so a barcode is not made
// without it.
std::optional<int> BlankRequiredValue(const BarCodeRule& rule, const BarCodeData& data);

}  // namespace tessarin::ormalind
