/*
 * Turns values into a barcode's segments and a barcode's text back into values. The two directions
 * check each other: a decoded text is composed again and must come out the same, segment by
 * segment. AlignedParts prepares segments that were entered directly, and BlankRequiredValue names
 * a value the rule needs and the data lacks.
 */
#include "ormalind/Composition.h"

#include "ormalind/CheckDigit.h"
#include "ormalind/Refusal.h"
#include "ormalind/SegmentText.h"
#include "ormalind/Symbology.h"

namespace tessarin::ormalind {

std::shared_ptr<BarCodeParts> ComposeParts(const BarCodeData& data, const BarCodeRule& rule,
                                           const BarCodeParts* current) {
    // Current segments are matched to items by place alone, so a different count makes them all
    // unusable.
    const bool keepCurrent = current && current->Items.size() == rule.Items.size();
    auto composed = std::make_shared<BarCodeParts>();
    for (size_t i = 0; i < rule.Items.size(); ++i) {
        const RuleItem& item = *rule.Items[i];
        rule.SourceTypes().Item(item.sourceType)->CheckItem(item, rule.barCodeType);
        composed->Items.push_back(
            {ComposeSegment(item, data, keepCurrent ? current->Items[i].value : QString())});
    }
    // Check digits need all segments before them in place, and the character check comes after so
    // that it sees them too.
    FillCheckDigits(rule, *composed);
    CheckSegmentCharacters(rule, *composed);
    return composed;
}

namespace {

// A text that reads as values but is not how those values are written (a number padded with
// blanks, a code aligned to the left) would compose into another text: it is refused, so that
// one barcode has one text.
void RefuseOtherSpelling(const QString& text, const BarCodeRule& rule, const BarCodeData& decoded,
                         const BarCodeParts& parts) {
    // The text's own segments go in as the current ones, so a segment that composing takes from
    // there and not from the values does not differ by itself.
    const auto recomposed = ComposeParts(decoded, rule, &parts);
    for (size_t i = 0; i < rule.Items.size(); ++i) {
        const QString& written = recomposed->Items[i].value;
        if (written != parts.Items[i].value)
            Refuse(QStringLiteral("条形码") + Quoted(text) + QStringLiteral("中的") +
                   ItemLabel(*rule.Items[i]) + QStringLiteral("应写作") + Quoted(written) +
                   QStringLiteral("，而不是") + Quoted(parts.Items[i].value));
    }
}

}  // namespace

// Reads into a copy and hands it back only when every check has passed, so a refused text leaves
// `data` as it was. Values that no segment supplies keep what the caller put there.
void DecodeBarCodeText(const QString& text, const BarCodeRule& rule, BarCodeData& data) {
    const int total = rule.itemsLength();
    const auto refuseLength = [&] {
        Refuse(QStringLiteral("条形码") + Quoted(text) + QStringLiteral("的长度") +
               QString::number(text.size()) + QStringLiteral("与规则") + Quoted(rule.ruleId) +
               QStringLiteral("的长度") + QString::number(total) + QStringLiteral("不符"));
    };
    if (text.trimmed().isEmpty()) RefuseBlankBarCode();
    if (text.size() > total) refuseLength();
    BarCodeData decoded = data;
    const auto parts = rule.SplitBarCode(text);
    try {
        for (size_t i = 0; i < rule.Items.size(); ++i)
            DecodeSegment(*rule.Items[i], parts->Items[i].value, text, decoded);
        // Checks the split segments joined again and not `text`, which may lack its leading blanks
        // and would put the check digit at the wrong position.
        VerifyCheckDigits(rule, parts->Text());
        RefuseOtherSpelling(text, rule, decoded, *parts);
    } catch (const ComponentError&) {
        // A shorter text was taken for one without its leading blanks; when it does not read
        // that way, its length is what is wrong.
        if (text.size() < total) refuseLength();
        throw;
    }
    data = decoded;
}

// Blanks around an entered segment are dropped before aligning, so how the user padded it makes no
// difference.
std::shared_ptr<BarCodeParts> AlignedParts(const BarCodeRule& rule, const BarCodeParts& entered) {
    if (entered.Items.size() != rule.Items.size())
        Refuse(QStringLiteral("条形码的段数与规则") + Quoted(rule.ruleId) + QStringLiteral("不符"));
    auto aligned = std::make_shared<BarCodeParts>();
    for (size_t i = 0; i < rule.Items.size(); ++i)
        aligned->Items.push_back({AlignedText(*rule.Items[i], entered.Items[i].value.trimmed())});
    return aligned;
}

// Answers the source type of the first blank value in the rule's order, looking only at unit
// price, the two dates and shelf life; blanks of other sources are not reported.
std::optional<int> BlankRequiredValue(const BarCodeRule& rule, const BarCodeData& data) {
    for (const auto& item : rule.Items) {
        const int t = item->sourceType;
        if (t != SourceCode::UnitPrice && t != SourceCode::MadeDate &&
            t != SourceCode::ExpiryDate && t != SourceCode::ShelfLife)
            continue;
        // Shelf life is a number, so zero or less counts as blank.
        const bool blank =
            t == SourceCode::ShelfLife ? data.iMassDate <= 0 : data.ValueOf(t).trimmed().isEmpty();
        if (blank) return t;
    }
    return std::nullopt;
}

}  // namespace tessarin::ormalind
