// Printed barcode symbols in every symbology, read back by a decoder that is not ours.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "core/ComponentError.h"
#include "gui/printing/BarcodeSymbol.h"
#include "gui/printing/LabelSheet.h"
#include "support/SymbolReader.h"

using namespace tessarin::gui;

namespace {

// Checks how a symbology is chosen, what replaces it when a text does not fit, and whether the
// printed result can be read back. The choice is made either from a rule's type name or from the
// text alone, and Encode may still settle on another symbology, which the returned symbol reports.
// The sheet test joins these steps by writing labels to a PDF and decoding that file, and the last
// test covers the layout such a sheet is written with.
TEST(BarcodeSymbol, SymbologyFollowsTheRuleTypeOrTheText) {
    EXPECT_EQ(SymbologyOfBarCodeType("EAN-13"), Symbology::Ean13);
    EXPECT_EQ(SymbologyOfBarCodeType("ITF-14"), Symbology::Itf14);
    EXPECT_EQ(SymbologyOfBarCodeType("Code 39"), Symbology::Code39);
    EXPECT_EQ(SymbologyOfBarCodeType("自定义条码"), Symbology::Code128);
    // The number of digits and the check digit decide together. For 9501101530003 the first twelve
    // digits, weighted 1 and 3 in turn, add up to 47, so the check digit must be 3, and the same
    // number ending in 4 is treated as free text.
    const struct {
        const char* text;
        Symbology expected;
    } texts[] = {
        {"9501101530003", Symbology::Ean13},  {"9501101530004", Symbology::Code128},  // bad check
        {"96385074", Symbology::Ean8},        {"036000291452", Symbology::UpcA},
        {"15400141288763", Symbology::Itf14}, {"AB-1", Symbology::Code128},
    };
    for (const auto& t : texts) EXPECT_EQ(SymbologyOfText(t.text), t.expected) << t.text;
}

TEST(BarcodeSymbol, TextsASymbologyCannotHoldFallBackAndStayExact) {
    // The wrong check digit is not corrected, as that would change the text. The symbol moves to
    // Code 128 instead.
    EXPECT_EQ(BarcodeSymbol::Encode("9501101530004", Symbology::Ean13)->symbology(),
              Symbology::Code128);
    // Plain Code 39 has no lower-case letters.
    EXPECT_EQ(BarcodeSymbol::Encode("abc", Symbology::Code39)->symbology(), Symbology::Code128);
    // Code 128 cannot hold the Chinese characters, so the fallback goes on to a QR code.
    EXPECT_EQ(BarcodeSymbol::Encode("010068 黑色 L0002", Symbology::Code128)->symbology(),
              Symbology::QrCode);
    // An empty text yields no symbol at all, so a caller has to test the result before using it.
    EXPECT_FALSE(BarcodeSymbol::Encode("", Symbology::Code128));
}

TEST(BarcodeSymbol, EverySymbologyScansBackExactlyFromALabelSheet) {
    // Each label names the symbology asked for, not always the one printed: the last asks for Code
    // 128 and comes out as a QR code.
    const std::vector<BarcodeLabel> labels = {
        {"9501101530003", Symbology::Ean13, "A1", "甲"},
        {"96385074", Symbology::Ean8, "A2", "乙"},
        {"036000291452", Symbology::UpcA, "A3", "丙"},
        {"15400141288763", Symbology::Itf14, "A4", "丁"},
        {"ABC-12 X", Symbology::Code39, "A5", "戊"},
        {"  0012-X", Symbology::Code128, "A6", "己"},  // leading blanks and zeros
        {"0000000001", Symbology::Code128, "A7", "庚"},
        {"010068 黑色 L0002", Symbology::Code128, "A8", "辛"},
    };
    QTemporaryDir folder;
    const QString pdf = folder.filePath("labels.pdf");
    WriteLabelSheet(pdf, labels, LabelSheetLayout{});
    QStringList decoded = tessarin::test::DecodedSymbols(pdf);
    QStringList expected;
    for (const BarcodeLabel& label : labels) expected << label.barCode;
    // The decoder need not report the symbols in label order, so both lists are sorted. The texts
    // themselves must agree exactly, leading blanks included.
    decoded.sort();
    expected.sort();
    EXPECT_EQ(decoded, expected);
}

TEST(LabelSheet, LayoutComesFromSettingsAndMustFitTheSheet) {
    QTemporaryDir folder;
    QSettings settings(folder.filePath("s.ini"), QSettings::IniFormat);
    settings.setValue("Labels/Columns", 2);
    settings.setValue("Labels/Width", "abc");  // unusable: the default stays
    const LabelSheetLayout layout = LabelSheetLayout::FromSettings(settings);
    EXPECT_EQ(layout.columns, 2);
    EXPECT_EQ(layout.labelWidth, 70);
    LabelSheetLayout tooWide;
    // Four labels at the default width of 70 need 280 across, even without gaps.
    tooWide.columns = 4;
    // The label list is empty, so the layout is refused for itself and not because a label found
    // no room.
    EXPECT_THROW(WriteLabelSheet(folder.filePath("x.pdf"), {}, tooWide), tessarin::ComponentError);
}

}  // namespace
