/*
 * Turns the text and numbers of a label job's settings into its enums, and refuses settings that
 * cannot print.
 */
#include "labels/LabelJob.h"

#include "core/Assert.h"

namespace tessarin::labels {

LabelFormat LabelFormatOf(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == u"pdf") return LabelFormat::Pdf;
    if (n == u"png") return LabelFormat::Png;
    if (n == u"zpl") return LabelFormat::Zpl;
    // Quotes the name as given, before trimming and lowering.
    RaiseError(QStringLiteral("标签格式“%1”不正确，应为 pdf、png 或 zpl").arg(name));
}

PrinterDpi PrinterDpiOf(int dpi) {
    Assert(dpi == 203 || dpi == 300, QStringLiteral("打印机分辨率应为 203 或 300 dpi"));
    return dpi == 300 ? PrinterDpi::Dpi300 : PrinterDpi::Dpi203;
}

void LabelJobSettings::Check() const {
    Assert(copies >= 1 && copies <= kMostCopies,
           QStringLiteral("每个条码的份数应在1到%1之间").arg(kMostCopies));
    // Called for its refusal alone; the result is dropped. Other formats skip this, since the two
    // resolutions bind ZPL.
    if (format == LabelFormat::Zpl) PrinterDpiOf(dpi);
    Assert(ToPrinter() || !output.trimmed().isEmpty(), QStringLiteral("没有指定输出文件或打印机"));
    Assert(!ToPrinter() || format != LabelFormat::Png,
           QStringLiteral("PNG标签只能写入文件，打印请用 pdf 或 zpl"));
}

}  // namespace tessarin::labels
