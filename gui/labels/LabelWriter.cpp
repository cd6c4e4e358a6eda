/*
 * Writes labels as PDF pages, PNG images or ZPL formats behind one interface. For PDF and PNG a
 * shared base counts the labels, works out each one's slot and asks the subclass for a new page
 * whenever a slot is the page's first; DrawLabel then paints through the subclass's painter. ZPL
 * has no pages here: each call to Add writes a finished format. Finish must follow the last Add,
 * because it closes the PDF and saves the last PNG page.
 */
#include "gui/labels/LabelWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "core/Assert.h"
#include "core/FileFailure.h"
#include "gui/labels/LabelDrawing.h"

namespace tessarin::gui {

using labels::LabelPage;
using labels::LabelTemplate;
using labels::LabelValues;
using labels::PageKind;

namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kPdfDpi = 300;  // bars fall on whole dots of a 300 dpi printer
constexpr double kA4Width = 210;
constexpr double kA4Height = 297;

QSizeF PageMm(const LabelPage& page) {
    return page.kind == PageKind::Sheet ? QSizeF(kA4Width, kA4Height)
                                        : QSizeF(page.labelWidth, page.labelHeight);
}

// Where the slot-th label of a page starts, in millimetres.
QPointF SlotMm(const LabelPage& page, int slot) {
    // Slots fill a sheet row by row. With three columns, slot 4 is column 1 of row 1; a left
    // margin of 7 mm, labels 60 mm wide and a gap of 3 mm put it at 7 + 63 = 70 mm.
    if (page.kind == PageKind::Roll) return {0, 0};
    const int column = slot % page.columns;
    const int row = slot / page.columns;
    return {page.leftMargin + column * (page.labelWidth + page.columnGap),
            page.topMargin + row * (page.labelHeight + page.rowGap)};
}

// Lays the labels on pages: a page is begun by the first label that falls on it.
class PagedWriter : public LabelWriter {
public:
    explicit PagedWriter(const LabelTemplate& label) : label_(label) {}
    void Add(const LabelValues& values, int copies) override {
        for (int i = 0; i < copies; ++i) {
            // The running count places the label, so copies flow on across pages. With 24 labels a
            // page, the 25th finds a count of 24, gets slot 0 and begins the second page.
            const int slot = labels_ % label_.page.LabelsPerPage();
            if (slot == 0) StartPage(labels_ == 0);
            DrawLabel(Painter(), label_, values, SlotMm(label_.page, slot) * DotsPerMm(),
                      DotsPerMm());
            // Counted after drawing, so a label whose symbol is refused is not reported as
            // written.
            ++labels_;
        }
    }

protected:
    virtual void StartPage(bool first) = 0;
    virtual QPainter& Painter() = 0;
    virtual double DotsPerMm() const = 0;
    // A copy, so the caller's template need not outlive the writer.
    const LabelTemplate label_;
};

class PdfWriter final : public PagedWriter {
public:
    PdfWriter(const LabelTemplate& label, QIODevice& out) : PagedWriter(label), writer_(&out) {
        // Makes one painter unit one dot at 300 dpi, which has to agree with DotsPerMm below. The
        // resolution and layout are set before the painter begins, since that opens the first
        // page.
        writer_.setResolution(kPdfDpi);
        // Without margins the painter's origin is the corner of the paper, from which SlotMm
        // measures.
        writer_.setPageLayout(QPageLayout(QPageSize(PageMm(label.page), QPageSize::Millimeter),
                                          QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                          QPageLayout::Millimeter));
        writer_.setTitle(QStringLiteral("条形码标签"));
        writer_.setCreator(QStringLiteral("Tessarin"));
    }
    void Finish() override {
        if (!painter_.isActive()) StartPage(true);  // an empty job is still a document
        Assert(painter_.end(), QStringLiteral("标签文件没有写完"));
    }

private:
    void StartPage(bool first) override {
        // Beginning the painter already opens page one; a newPage there would leave a blank page
        // in front.
        if (first)
            Assert(painter_.begin(&writer_), QStringLiteral("不能开始写标签文件"));
        else
            writer_.newPage();
    }
    QPainter& Painter() override { return painter_; }
    double DotsPerMm() const override { return kPdfDpi / kMmPerInch; }

    QPdfWriter writer_;
    // Declared after the writer it paints on, so it is destroyed first.
    QPainter painter_;
};

class PngWriter final : public PagedWriter {
public:
    PngWriter(const LabelTemplate& label, const QString& path, int dpi)
        : PagedWriter(label), path_(path), dotsPerMm_(dpi / kMmPerInch) {}
    void Finish() override {
        // No image means no label was added, and a single blank page is saved.
        if (image_.isNull()) StartPage(true);
        SavePage();
    }

private:
    void StartPage(bool first) override {
        // The finished page is saved before its image is replaced, so one page at most is in
        // memory.
        if (!first) SavePage();
        const QSizeF mm = PageMm(label_.page);
        // An A4 sheet at 300 dpi comes to 2480 by 3508 pixels.
        image_ = QImage(int(std::lround(mm.width() * dotsPerMm_)),
                        int(std::lround(mm.height() * dotsPerMm_)), QImage::Format_RGB32);
        image_.setDotsPerMeterX(int(std::lround(dotsPerMm_ * 1000)));
        image_.setDotsPerMeterY(int(std::lround(dotsPerMm_ * 1000)));
        image_.fill(Qt::white);
        painter_.begin(&image_);
    }
    void SavePage() {
        // The painter has to let go of the image before it is saved and released.
        painter_.end();
        ++pages_;
        const QFileInfo info(path_);
        // Just the last suffix is split off: page 2 of "labels.v1.png" becomes "labels.v1-2.png"
        // in the same directory.
        const QString path = pages_ == 1 ? path_
                                         : info.dir().filePath(QStringLiteral("%1-%2.%3")
                                                                   .arg(info.completeBaseName())
                                                                   .arg(pages_)
                                                                   .arg(info.suffix()));
        Assert(image_.save(path, "PNG"),
               QStringLiteral("不能写入标签图片'%1'：%2")
                   .arg(path, WriteFailureReason(path, QStringLiteral("写入失败"))));
        image_ = QImage();
    }
    QPainter& Painter() override { return painter_; }
    double DotsPerMm() const override { return dotsPerMm_; }

    QString path_;
    double dotsPerMm_;
    QImage image_;
    QPainter painter_;
    int pages_ = 0;
};

// Each Add sends one complete format and leaves the repeating of copies to the printer, so Finish
// has nothing to close.
class ZplWriter final : public LabelWriter {
public:
    ZplWriter(const LabelTemplate& label, QIODevice& out, PrinterDpi dpi)
        : label_(label), out_(out), dpi_(dpi) {}
    void Add(const LabelValues& values, int copies) override {
        // The cache lets text already drawn as a graphic be reused. It is keyed by field index and
        // text, so it holds only for this one template and resolution.
        const QByteArray zpl = ZplOfLabel(label_, values, dpi_, copies, &drawn_);
        // A short write counts as a failure too, since a format cut off midway is of no use to the
        // printer.
        Assert(out_.write(zpl) == zpl.size(),
               QStringLiteral("不能写入标签数据：%1").arg(out_.errorString()));
        labels_ += copies;
    }
    void Finish() override {}

private:
    const LabelTemplate label_;
    QIODevice& out_;
    PrinterDpi dpi_;
    ZplTextFields drawn_;
};

}  // namespace

std::unique_ptr<LabelWriter> MakeLabelWriter(const LabelTemplate& label, LabelFormat format,
                                             QIODevice& out, PrinterDpi dpi) {
    label.Check();
    // PNG may need several files, one a page, which a single device cannot hold.
    Assert(format != LabelFormat::Png, QStringLiteral("PNG标签只能写入文件"));
    if (format == LabelFormat::Zpl) return std::make_unique<ZplWriter>(label, out, dpi);
    return std::make_unique<PdfWriter>(label, out);
}

std::unique_ptr<LabelWriter> MakePngLabelWriter(const LabelTemplate& label, const QString& path,
                                                int dpi) {
    label.Check();
    return std::make_unique<PngWriter>(label, path, dpi);
}

}  // namespace tessarin::gui
