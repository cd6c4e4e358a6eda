#pragma once

#include <QFont>
#include <QString>

#include "controls/Control.h"

namespace tessarin::gui {

// The family that draws a document's or a control's font: the host's Chinese fonts (宋体,
// 黑体, 楷体, ...) and names the system does not have become the Noto CJK families, so that
// Chinese text always renders.
QString FamilyFor(const QString& fontName);

// The family that prints a document's font: a face whose Chinese glyphs each stand for one
// character, so that a PDF's text layer gives back exactly what was printed.
QString PrintFamilyFor(const QString& fontName);

// The Qt font of a control model's font on screen.
QFont ScreenFont(const controls::Font& font);

// A font by name, size in points and style, as the print documents give them (for printing).
QFont DocumentFont(const QString& name, double pointSize, bool bold, bool italic,
                   bool underline = false);

}  // namespace tessarin::gui
