// A scanned text read by a GS1 rule: reading never fails other than by refusing, and a scan it
// takes gives a stored text of the rule whose values their identifiers allow and whose element
// string reads back into the same text.
#include "FuzzInput.h"
#include "core/ComponentError.h"
#include "ormalind/Gs1ElementString.h"
#include "ormalind/Gs1ScanParser.h"

using namespace tessarin;

namespace {

std::shared_ptr<ormalind::BarCodeRule> Gs1Rule(uint8_t pick) {
    auto rule = std::make_shared<ormalind::BarCodeRule>();
    rule->ruleId = QStringLiteral("G");
    if (pick % 2 == 0) {
        rule->barCodeType = QStringLiteral("GS1-128");
        rule->AddItems({{12, 14, {}, QStringLiteral("01")},
                        {9, 6, QStringLiteral("yymmdd"), QStringLiteral("17")},
                        {5, 10, {}, QStringLiteral("10")},
                        {23, 6, {}, QStringLiteral("21")}});
    } else {
        rule->barCodeType = QStringLiteral("GS1 DataMatrix");
        rule->AddItems({{12, 18, {}, QStringLiteral("00")},
                        {12, 10, {}, QStringLiteral("7003")},
                        {12, 30, {}, QStringLiteral("240")},
                        {7, 8, QStringLiteral("0"), QStringLiteral("30")},
                        {12, 90, {}, QStringLiteral("91")}});
    }
    return rule;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto rule = Gs1Rule(data[0]);
    const QString scanned = fuzz::InputText(data + 1, size - 1);
    QString stored;
    try {
        stored = ormalind::StoredTextOfScan(*rule, scanned);
    } catch (const ComponentError&) {
        return 0;
    }
    if (stored == scanned) return 0;  // no GS1 scan: it goes on as typed
    FUZZ_REQUIRE(stored.size() == rule->itemsLength(), "'%s' gave '%s' of another length",
                 qPrintable(scanned), qPrintable(stored));
    QString again;
    try {
        const auto elements = ormalind::Gs1Elements(*rule, stored);
        ormalind::CheckGs1Elements(elements);
        again = ormalind::StoredTextOfScan(
            *rule, QStringLiteral("]d2") + ormalind::Gs1ElementString(elements));
    } catch (const ComponentError& e) {
        FUZZ_REQUIRE(false, "'%s' gave '%s', refused again: %s", qPrintable(scanned),
                     qPrintable(stored), qPrintable(e.Description()));
    }
    FUZZ_REQUIRE(again == stored, "'%s' gave '%s' and then '%s'", qPrintable(scanned),
                 qPrintable(stored), qPrintable(again));
    return 0;
}
