/*
 * Checks that a barcode rule, its segment values and a finished text suit the symbol of the rule's
 * barcode type, and refuses what does not. Each check turns the type's name into a Symbology with
 * SymbologyOf, and FirstUnencodable then looks for a character outside that set. Items and rules
 * are judged by their definition, before there are values; segments and stored texts are judged by
 * their actual characters. Types that carry GS1 element strings get the GS1 checks on top of the
 * character check.
 */
#include "ormalind/Symbology.h"

#include "ormalind/BarCodeData.h"
#include "ormalind/CheckDigit.h"
#include "ormalind/Gs1ElementString.h"
#include "ormalind/Gs1RuleChecks.h"
#include "ormalind/Refusal.h"
#include "ormalind/SegmentText.h"

namespace tessarin::ormalind {

namespace {

// A plain range test: QChar::isDigit is also true for digits of other scripts, which would then
// pass as encodable.
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool Encodes(Symbology symbology, QChar c) {
    switch (symbology) {
        case Symbology::Any:
            return true;
        case Symbology::Gs1:
            return IsDigit(c);
        case Symbology::Code39:
            return IsDigit(c) || (c >= u'A' && c <= u'Z') || QStringView(u" -.$/+%").contains(c);
        case Symbology::Code128:
        case Symbology::Gs1ElementString:  // each value is checked against its identifier
            return c >= u' ' && c <= u'~';
    }
    return false;
}

// The first character of the text that the symbol cannot encode, or a null QChar.
QChar FirstUnencodable(Symbology symbology, const QString& text) {
    // Goes by UTF-16 units, so a character outside the basic plane is reported by its first
    // surrogate.
    for (QChar c : text)
        if (!Encodes(symbology, c)) return c;
    return {};
}

// Whether the item's segment is always digits: numbers, dates, serials and check digits.
bool GivesDigits(const RuleItem& item) {
    switch (item.sourceType) {
        case SourceCode::UnitPrice:
        case SourceCode::MadeDate:
        case SourceCode::ExpiryDate:
        case SourceCode::ShelfLife:
        case SourceCode::Serial:
        case SourceCode::CheckDigit:
            return true;
        // A constant counts only when it fills its length with digits: "0012" with length 4 does,
        // "12" with length 4 does not.
        case SourceCode::Constant: {
            const QString value = item.relatedValue;
            return value.size() == item.length && FirstUnencodable(Symbology::Gs1, value).isNull();
        }
        // Manual text ends here too, even if its related value happens to be digits.
        default:
            return false;
    }
}

// A character without a visible form is named by its code, so a tab reads U+0009 in the message.
QString CharacterText(QChar c) {
    return c.isPrint() ? QString(c) : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0'));
}

}  // namespace

Symbology SymbologyOf(const QString& barCodeType) {
    const QString type = barCodeType.trimmed();
    if (type == u"EAN-13" || type == u"EAN-8" || type == u"UPC-A" || type == u"ITF-14")
        return Symbology::Gs1;
    if (type == u"Code 39") return Symbology::Code39;
    if (type == u"Code 128") return Symbology::Code128;
    if (IsGs1ElementStringType(type)) return Symbology::Gs1ElementString;
    // An empty or unknown name ends here, which switches the character checks off. The names above
    // are matched with their exact case.
    return Symbology::Any;
}

void CheckItemSymbology(const RuleItem& item, const QString& barCodeType) {
    const Symbology symbology = SymbologyOf(barCodeType);
    const QString type = barCodeType.trimmed();
    if (symbology == Symbology::Gs1 && !GivesDigits(item))
        Refuse(ItemLabel(item) + QStringLiteral("不能用于") + type + QStringLiteral("条码：") +
               type + QStringLiteral("条码只能由数字组成"));
    if (symbology == Symbology::Gs1ElementString) CheckGs1Item(item);
    // Only these two sources have their related value checked as barcode text. In a digits-only
    // type just constants of digits get this far, so the scan matters for Code 39, Code 128 and
    // element strings.
    if (item.sourceType != SourceCode::Constant && item.sourceType != SourceCode::Manual) return;
    const QChar bad = FirstUnencodable(symbology, item.relatedValue);
    if (!bad.isNull())
        Refuse(ItemLabel(item) + QStringLiteral("的相关值") + Quoted(item.relatedValue) +
               QStringLiteral("含有") + type + QStringLiteral("条码不能表示的字符") +
               Quoted(CharacterText(bad)));
}

void CheckRuleSymbology(const BarCodeRule& rule) {
    const QString type = rule.barCodeType.trimmed();
    const bool gs1 = SymbologyOf(type) == Symbology::Gs1;
    if (SymbologyOf(type) == Symbology::Gs1ElementString) CheckGs1Rule(rule);
    for (size_t i = 0; i < rule.Items.size(); ++i) {
        const RuleItem& item = *rule.Items[i];
        const bool last = i + 1 == rule.Items.size();
        // Together with the refusal of earlier check digits below, this leaves a digits-only rule
        // exactly one check digit, at its end. A rule without items passes, as the loop never
        // runs.
        if (gs1 && last && item.sourceType != SourceCode::CheckDigit)
            Refuse(type + QStringLiteral("条码的最后一项必须是校验位"));
        if (item.sourceType != SourceCode::CheckDigit) continue;
        if (gs1 && !last)
            Refuse(ItemLabel(item) + QStringLiteral("不能用于") + type + QStringLiteral("条码：") +
                   type + QStringLiteral("条码只有最后一项是校验位"));
        // Other types may have a check digit anywhere, but only after digits: serial, check digit,
        // manual text passes, while manual text, check digit is refused. An earlier check digit
        // counts as digits.
        for (size_t j = 0; j < i; ++j)
            if (!GivesDigits(*rule.Items[j]))
                Refuse(ItemLabel(item) + QStringLiteral("前面的") + ItemLabel(*rule.Items[j]) +
                       QStringLiteral("不是数字，不能计算校验位"));
    }
}

void CheckSegmentCharacters(const BarCodeRule& rule, const BarCodeParts& parts) {
    const Symbology symbology = SymbologyOf(rule.barCodeType);
    if (symbology == Symbology::Any) return;
    // Segments belong to items by position; the shorter list ends the check.
    for (size_t i = 0; i < rule.Items.size() && i < parts.Items.size(); ++i) {
        const QString& segment = parts.Items[i].value;
        if (segment.trimmed().isEmpty()) continue;
        // The untrimmed segment is scanned, so a blank beside digits is refused in a digits-only
        // type.
        const QChar bad = FirstUnencodable(symbology, segment);
        if (!bad.isNull())
            Refuse(ItemLabel(*rule.Items[i]) + QStringLiteral("的值") + Quoted(segment.trimmed()) +
                   QStringLiteral("含有") + rule.barCodeType.trimmed() +
                   QStringLiteral("条码不能表示的字符") + Quoted(CharacterText(bad)));
    }
}

void CheckStoredText(const BarCodeRule& rule, const QString& text) {
    // Comes first because the scan below finds nothing wrong with an empty text, nor with blanks
    // in Code 39 or Code 128.
    if (text.trimmed().isEmpty()) RefuseBlankBarCode();
    const Symbology symbology = SymbologyOf(rule.barCodeType);
    const QChar bad = FirstUnencodable(symbology, text);
    if (!bad.isNull())
        Refuse(QStringLiteral("条形码") + Quoted(text) + QStringLiteral("含有") +
               rule.barCodeType.trimmed() + QStringLiteral("条码不能表示的字符") +
               Quoted(CharacterText(bad)));
    VerifyCheckDigits(rule, text);
    if (symbology == Symbology::Gs1ElementString) CheckGs1Elements(Gs1Elements(rule, text));
}

}  // namespace tessarin::ormalind
