#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace tessarin::gui {

// A cell's text laid out to show all of it: on one line at its own size when it fits, else on
// one line shrunk a little (down to kSmallestShare of its size), else wrapped at its own size
// at word boundaries, or anywhere within a word that is too long. Nothing is ever cut: when
// the lines need more height than the cell has, Height() tells the height the row must grow
// to. Lengths are tenths of a millimetre.
class CellText {
public:
    static constexpr double kSmallestShare = 0.8;

    CellText(const QString& text, const QFont& font, double width, double height);

    const QFont& Font() const { return font_; }
    const QStringList& Lines() const { return lines_; }
    // The height the lines take, with the cell's inner margin.
    double Height() const;

    // Draws the lines into a rectangle of the device (pixels), centred vertically as a whole;
    // each line aligned horizontally as given. scale: device pixels per tenth of a millimetre.
    void Paint(QPainter& painter, const QRectF& rect, Qt::Alignment horizontal, double scale) const;

private:
    QStringList Wrap(const QString& text, double width) const;

    QFont font_;
    QStringList lines_;
    double lineHeight_ = 0;
};

}  // namespace tessarin::gui
