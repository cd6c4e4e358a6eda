// A printed cell's text: whole, wrapped or shrunk, and centred vertically whatever its script.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "gui/Fonts.h"
#include "gui/printing/CellText.h"

namespace tessarin::test {
namespace {

QFont SongFont() {
    return gui::DocumentFont(QStringLiteral("宋体"), 10.5, false, false);
}

TEST(CellText, AlwaysHoldsTheWholeText) {
    struct Case {
        QString text;
        double width;
        int lines;  // 0: more than one
        bool shrunk;
    } cases[] = {
        {QStringLiteral("EAN-13"), 400, 1, false},
        {QStringLiteral("存货日期流水码"), 300, 1, false},
        {QStringLiteral("存货日期流水码"), 215, 1, true},  // a little too wide: a smaller size
        {QStringLiteral("存货编码(6)+生产日期[yyyymmdd](8)+流水号(5)"), 250, 0, false},
        {QStringLiteral("yyyymmddyyyymmddyyyymmdd"), 60, 0, false},  // broken inside the word
    };
    for (const Case& c : cases) {
        const gui::CellText fitted = gui::CellTextFitter(SongFont()).Fit(c.text, c.width);
        if (c.lines == 1)
            EXPECT_EQ(fitted.Lines(), QStringList{c.text});
        else
            EXPECT_GT(fitted.Lines().size(), 1) << c.text.toStdString();
        EXPECT_EQ(fitted.Lines().join(QString()).remove(u' '), QString(c.text).remove(u' '));
        EXPECT_EQ(fitted.Font().pointSizeF() < SongFont().pointSizeF(), c.shrunk)
            << c.text.toStdString();
        EXPECT_EQ(fitted.Height() > 60, c.lines == 0) << c.text.toStdString();
    }
}

// The vertical middle of the ink drawn in the image, in pixels.
double InkMiddle(const QImage& image) {
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return (top + bottom) / 2.0;
}

TEST(CellText, ChineseAndLatinSitInTheMiddleOfTheCell) {
    const double scale = 2;  // pixels per tenth of a millimetre
    const double height = 60;
    for (const QString& text : {QStringLiteral("日期数据"), QStringLiteral("HEAN")}) {
        QImage image(400, int(height * scale), QImage::Format_RGB32);
        image.setDotsPerMeterX(int(scale * 10000));  // the device's resolution matches the scale
        image.setDotsPerMeterY(int(scale * 10000));
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setPen(Qt::black);
            const gui::CellText fitted = gui::CellTextFitter(SongFont()).Fit(text, 200);
            fitted.Paint(painter, QRectF(0, 0, image.width(), image.height()), Qt::AlignLeft,
                         scale);
        }
        EXPECT_NEAR(InkMiddle(image), image.height() / 2.0, image.height() * 0.06)
            << text.toStdString();
    }
}

}  // namespace
}  // namespace tessarin::test
