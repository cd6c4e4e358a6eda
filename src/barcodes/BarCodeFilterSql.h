#pragma once

#include <QString>

#include "lookups/LikeConditions.h"

namespace tessarin::barcodes {

// The pieces of the barcode filter's condition and of its pick lists. A typed text enters them
// only as a quoted literal with every apostrophe doubled.

// Its texts are looked for as they stand (lookups::TypedText::Literal): "column LIKE
// '%text%'" with LIKE's own wildcards in the text escaped, so that a typed '%' or '_' is
// looked for itself, and the host lists' "code LIKE 'text%' OR name LIKE '%text%'".
using lookups::CodeOrNameCondition;
using lookups::ContainsCondition;

// A date bound: a text that reads as a date (2026-1-5, 2026/01/05, 2026.1.5, 20260105) is
// written as 'yyyy-mm-dd'; any other text goes in as typed, quoted.
QString DateLiteral(const QString& text);
// A text as a number in decimal notation, unquoted; text that is not a number counts as 0.
QString DecimalLiteral(const QString& text);
// A text as the nearest whole number, unquoted; text that is not a number counts as 0.
QString WholeNumberLiteral(const QString& text);

// The retired-state choices of the filter.
enum class AbandonChoice { Abandoned, NotAbandoned, All };
QString AbandonCondition(AbandonChoice choice);

}  // namespace tessarin::barcodes
