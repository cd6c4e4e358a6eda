#pragma once

#include <QString>
#include <QStringList>

#include "labels/LabelTemplate.h"

namespace tessarin::labelwindows {

// A field of the template window's field grid as its cells show it, and back.
enum class FieldCell { Content, Symbol, Left, Top, Width, Height, Font, Alignment, Caption };

// The text a cell shows for the field: the content's name, the symbol ("按规则", "DataMatrix",
// "QR码", blank for a text), numbers in millimetres and points, "左"/"中"/"右", "是"/"否" (blank
// unless a column).
QString CellText(const labels::LabelField& field, FieldCell cell);
// What a cell's drop-down offers; empty for a number.
QStringList CellChoices(FieldCell cell);
// Whether the cell of the field can be edited (a symbol's choice only for a symbol, the
// caption only for a column, the font not for a symbol).
bool CellEditable(const labels::LabelField& field, FieldCell cell);
// Puts a cell's text into the field; refused in Chinese naming the cell when it is none of the
// choices or no number.
void SetCell(labels::LabelField& field, FieldCell cell, const QString& text);

}  // namespace tessarin::labelwindows
