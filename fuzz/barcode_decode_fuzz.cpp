// A barcode text read by a rule: decoding never fails other than by refusing, and a text it
// accepts composes back into itself.
#include "FuzzInput.h"
#include "FuzzRules.h"
#include "core/ComponentError.h"
#include "ormalind/Composition.h"

using namespace tessarin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto rule = fuzz::FuzzRule(data[0]);
    const QString text = fuzz::InputText(data + 1, size - 1);
    ormalind::BarCodeData decoded;
    try {
        ormalind::DecodeBarCodeText(text, *rule, decoded);
    } catch (const ComponentError&) {
        return 0;
    }
    const QString aligned = text.rightJustified(rule->itemsLength(), u' ');
    const auto split = rule->SplitBarCode(text);
    QString again;
    try {
        again = ormalind::ComposeParts(decoded, *rule, split.get())->Text();
    } catch (const ComponentError& e) {
        FUZZ_REQUIRE(false, "decoded '%s' but composing refused: %s", qPrintable(aligned),
                     qPrintable(e.Description()));
    }
    FUZZ_REQUIRE(again == aligned, "decoded '%s' composes into '%s'", qPrintable(aligned),
                 qPrintable(again));
    return 0;
}
