// Values composed by a rule: composing never fails other than by refusing, and the text it
// gives decodes into values that compose into the same text.
#include "FuzzInput.h"
#include "FuzzRules.h"
#include "core/ComponentError.h"
#include "ormalind/Composition.h"

using namespace tessarin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto rule = fuzz::FuzzRule(data[0]);
    const QStringList f = fuzz::InputFields(data + 1, size - 1, 14);
    ormalind::BarCodeData values;
    values.cInvCode = f[0];
    values.cVenCode = f[1];
    values.cBatch = f[2];
    values.cWhCode = f[3];
    values.cPostion = f[4];
    values.cAssUnit = f[5];
    values.dMDate = f[6];
    values.dVDate = f[7];
    values.iMassDate = f[8].toInt();
    values.fUnitCost = f[9];
    values.cFree[0] = f[10];
    values.cFree[9] = f[11];
    // What the user typed into the segments that may be overwritten.
    auto current = rule->NewParts();
    for (size_t i = 0; i < current->Items.size(); ++i) current->Items[i].value = f[12 + int(i % 2)];
    QString text;
    try {
        text = ormalind::ComposeParts(values, *rule, current.get())->Text();
    } catch (const ComponentError&) {
        return 0;
    }
    FUZZ_REQUIRE(text.size() == rule->itemsLength(), "'%s' is not of the rule's length",
                 qPrintable(text));
    if (text.trimmed().isEmpty()) return 0;  // no values yet: nothing to read back
    ormalind::BarCodeData decoded;
    try {
        ormalind::DecodeBarCodeText(text, *rule, decoded);
    } catch (const ComponentError& e) {
        // A check digit cannot be computed while the values before it are not all digits.
        if (text.contains(u' ') && rule->barCodeType != u"自定义条码") return 0;
        FUZZ_REQUIRE(false, "composed '%s' but decoding refused: %s", qPrintable(text),
                     qPrintable(e.Description()));
    }
    const QString again =
        ormalind::ComposeParts(decoded, *rule, rule->SplitBarCode(text).get())->Text();
    FUZZ_REQUIRE(again == text, "composed '%s' decodes into '%s'", qPrintable(text),
                 qPrintable(again));
    return 0;
}
