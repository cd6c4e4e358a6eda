#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tessarin::gui {

// A font as the style document names it.
struct DocumentFontSpec {
    QString name;
    double size = 10.5;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour = Qt::black;
};

// A box of the style document: position and size in tenths of a millimetre from the top left
// corner of the page's printable area, the alignment ("左", "中", "右") and the font.
struct DocumentBox {
    int x = 0;
    int y = 0;
    int width = 0;  // 0: the whole printable width
    int height = 0;
    QString alignment;
    DocumentFontSpec font;
};

struct DocumentField {
    QString name;  // the caption; empty for a field printed by its value alone
    QString value;
    DocumentBox box;
};

// The data and style documents of a print object read into one description of the output.
struct PrintLayoutDocument {
    // Page set-up: paper type 9 is A4; margins top, bottom, left, right in tenths of a mm.
    int paperType = 9;
    bool landscape = false;
    int marginTop = 300;
    int marginBottom = 200;
    int marginLeft = 200;
    int marginRight = 200;

    bool hasTitle = false;
    QString title;
    DocumentBox titleBox;

    std::vector<DocumentField> header;

    bool hasBody = false;
    QStringList captions;
    std::vector<QStringList> rows;
    int bodyX = 0;
    int bodyY = 0;
    std::vector<int> columnWidths;
    QStringList columnAlignments;
    int captionHeight = 50;
    DocumentFontSpec captionFont;
    int rowHeight = 50;
    DocumentFontSpec rowFont;
    int borderWidth = 6;

    std::vector<DocumentField> footer;  // printed after the body
    QString pageFooter;                 // %p page number, %P page count
    DocumentBox pageFooterBox;
};

// Reads the two documents; raises the component's error for a document that is not well
// formed. progress (optional) is told the share of the data read, 0 to 1.
PrintLayoutDocument ReadPrintDocuments(const QString& data, const QString& style,
                                       const std::function<void(double)>& progress = {});

}  // namespace tessarin::gui
