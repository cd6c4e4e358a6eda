#pragma once

#include <QDate>
#include <QString>

#include "ormalind/BarCodeData.h"
#include "ormalind/RuleItem.h"

namespace tessarin::ormalind {

// How one rule item turns a value into its segment text and back. A segment is exactly as
// long as its item: numbers are zero-padded on the left, codes and texts right-aligned with
// leading blanks; a value that does not fit is refused, never cut.

// "第2项'供应商'": the item as messages name it.
QString ItemLabel(const RuleItem& item);

// The length of a date format ("yyyymmdd" 8, "yymmdd" 6, "yyyymm" 6, "yymm" 4), or 0.
int DateFormatLength(const QString& format);
// Whether the text is a shelf-life unit: "天数", "月数" or "年数".
bool IsShelfLifeUnit(const QString& unit);

// "yyyy-mm-dd", "yyyy/m/d", "yyyymmdd" and the like; an invalid date when it does not parse.
QDate ParseDate(const QString& text);
// A date as it is stored, "yyyy-mm-dd" (empty for none); as QDate::toString(Qt::ISODate) writes
// it, at a fraction of its cost.
QString IsoDateText(QDate date);

// The text right-aligned in the item with leading blanks; refused when longer than the item.
QString AlignedText(const RuleItem& item, const QString& text);
// The digits zero-padded to the item's length; refused when longer than the item.
QString PaddedDigits(const RuleItem& item, const QString& digits);

// The segment of the item for the values. `current` is the segment the caller holds (the
// user's text for the kinds a user may overwrite: 12, 23 and 24); blank values give a blank
// segment.
QString ComposeSegment(const RuleItem& item, const BarCodeData& data, const QString& current);

// Reads one segment back into the values (types without a value are only checked).
// `barCode` names the whole text in messages.
void DecodeSegment(const RuleItem& item, const QString& segment, const QString& barCode,
                   BarCodeData& data);

// The decimal text of a price written with `decimals` implied decimals ("1250", 2 -> "12.5");
// refused when the text is not made of digits.
QString PriceFromDigits(const QString& digits, int decimals, const QString& barCode);
// A price text as digits with `decimals` implied decimals, rounded half up ("12.345", 2 ->
// "1235"); refused when not a non-negative decimal number.
QString DigitsFromPrice(const QString& price, int decimals);

}  // namespace tessarin::ormalind
