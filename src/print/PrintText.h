#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

#include "controls/Control.h"

namespace tessarin::print {

// Pieces of text that the print documents are made of.

inline const QString kCrLf = QStringLiteral("\r\n");

// Where an escaped text is written: between tags, or inside a quoted attribute value.
enum class XmlPlace { Content, Attribute };

// A text written so that an XML reader gives it back exactly: "&", "<", ">", apostrophe and
// double quote as entities; CR as a character reference, and LF and tab too in an attribute
// (where a reader would turn them into blanks); the characters XML cannot hold (controls other
// than tab, LF and CR, U+FFFE, U+FFFF, a surrogate without its pair) left out. Every other
// character is written as it is.
QString XmlEscape(QStringView text, XmlPlace place = XmlPlace::Content);
// The same, appended to out.
void AppendXmlEscaped(QString& out, QStringView text, XmlPlace place = XmlPlace::Content);

// A length in twips as tenths of a millimetre scaled by ratio: rounded to a whole number
// (halves to even), times 254 in 32-bit arithmetic (raises "溢出" when it does not fit),
// times ratio, divided by 1440, truncated towards zero.
std::int32_t ToPrintUnits(double twips, double ratio);

// A colour 0x00BBGGRR, or a system colour 0x800000nn, as "#RRGGBB".
QString ColorText(std::uint32_t colour);

// "是" or "否".
QString YesNo(bool value);

// A font size as a decimal number: 9, 10.5.
QString SizeText(double size);

// A label's alignment (0 left, 1 right, 2 centre) as "左", "右", "中"; others "左".
QString AlignmentText(int alignment);

// A grid column alignment (1 left, 4 centre, 7 right) as "左", "中", "右"; others "左".
QString ColumnAlignmentText(int alignment);

// The font and colour attributes of a control, by its kind, each beginning with a blank.
QString FontAttributes(const controls::Control& control);

// The printed value of a header field's value control, by its kind (not yet escaped).
QString ControlValueText(const controls::Control& control);

}  // namespace tessarin::print
