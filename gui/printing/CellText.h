#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace tessarin::gui {

// A cell's text as laid out to show all of it (made by CellTextFitter). Lengths are tenths
// of a millimetre.
class CellText {
public:
    const QFont& Font() const { return font_; }
    const QStringList& Lines() const { return lines_; }
    // The height the lines take, with the cell's inner margin.
    double Height() const;

    // Draws the lines into a rectangle of the device (pixels), centred vertically as a whole
    // on the ink of the characters; each line aligned horizontally as given. scale: device
    // pixels per tenth of a millimetre.
    void Paint(QPainter& painter, const QRectF& rect, Qt::Alignment horizontal, double scale) const;

private:
    friend class CellTextFitter;
    QFont font_;
    QStringList lines_;
    double lineHeight_ = 0;
};

// Lays out texts in one font to show all of each: on one line at the font's size when it
// fits, else on one line shrunk a little (down to kSmallestShare of the size), else wrapped at
// the font's size at word boundaries, or anywhere within a word that is too long. Nothing is
// ever cut: when the lines need more height than the cell has, the text's Height() tells the
// height the row must grow to. Made once per font, it serves every cell of a table.
class CellTextFitter {
public:
    static constexpr double kSmallestShare = 0.8;

    explicit CellTextFitter(const QFont& font);

    CellText Fit(const QString& text, double width) const;
    // The width the text needs to stay on one line at the font's own size (each of its lines,
    // for a text of several).
    double OneLineWidth(const QString& text) const;

private:
    struct Size {
        QFont font;
        QFontMetricsF metrics;
    };
    CellText Measure(const QString& text, double width) const;
    QStringList Wrap(const QString& text, const QFont& font, double width) const;

    std::vector<Size> sizes_;  // from the font's own size down
    // Texts repeat down a list (names, units, dates): each is measured once per width.
    mutable QHash<QString, CellText> fitted_;
};

}  // namespace tessarin::gui
