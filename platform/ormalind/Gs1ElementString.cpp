/*
 * Turns the stored text of a GS1 rule's barcode into pairs of identifier and value, and writes
 * such pairs as an element string or in brackets. PrintedTypeOf appends the bracketed form to the
 * barcode type, and SplitGs1PrintedType takes the two apart again, so both must agree on the blank
 * and the '[' between them.
 */
#include "ormalind/Gs1ElementString.h"

#include "ormalind/Refusal.h"
#include "ormalind/SegmentText.h"

namespace tessarin::ormalind {

namespace {

QString WithoutLeadingBlanks(const QString& segment) {
    // Only leading blanks are alignment; later ones stay in the value, where CheckGs1Value refuses
    // them. A segment of blanks alone gives an empty value.
    qsizetype i = 0;
    while (i < segment.size() && segment[i] == u' ') ++i;
    return segment.mid(i);
}

}  // namespace

bool IsGs1ElementStringType(const QString& barCodeType) {
    const QString type = barCodeType.trimmed();
    return type == u"GS1-128" || type == u"GS1 DataMatrix" || type == u"GS1 QR";
}

std::vector<Gs1Element> Gs1Elements(const BarCodeRule& rule, const QString& storedText) {
    const auto parts = rule.SplitBarCode(storedText);
    std::vector<Gs1Element> elements;
    // Segments and rule items are matched by index, so the split must keep the order of the rule.
    for (size_t i = 0; i < rule.Items.size(); ++i) {
        const RuleItem& item = *rule.Items[i];
        const auto* ai = FindGs1ApplicationIdentifier(item.applicationId);
        if (!ai) Refuse(ItemLabel(item) + QStringLiteral("没有GS1应用标识符"));
        const QString& segment = parts->Items[i].value;
        elements.push_back({ai, ai->fixed ? segment : WithoutLeadingBlanks(segment)});
    }
    return elements;
}

QString Gs1ElementString(const std::vector<Gs1Element>& elements, QChar separator) {
    QString text;
    for (size_t i = 0; i < elements.size(); ++i) {
        text += elements[i].ai->ai + elements[i].value;
        // Batch A1 before expiry 251231 gives 10A1, the separator, then 17251231; in the other
        // order the text is 1725123110A1 with no separator.
        if (i + 1 < elements.size() && NeedsSeparator(*elements[i].ai)) text += separator;
    }
    return text;
}

QString Gs1Bracketed(const std::vector<Gs1Element>& elements, QChar open, QChar close) {
    QString text;
    for (const auto& element : elements) text += open + element.ai->ai + close + element.value;
    return text;
}

QString PrintedTypeOf(const BarCodeRule& rule, const QString& text) {
    if (!IsGs1ElementStringType(rule.barCodeType)) return rule.barCodeType;
    // Only a ComponentError leads back to the plain type; other exceptions pass through to the
    // caller.
    try {
        return rule.barCodeType.trimmed() + u' ' +
               Gs1Bracketed(Gs1Elements(rule, text), u'[', u']');
    } catch (const ComponentError&) {
        return rule.barCodeType;  // a text of another shape: drawn as the type alone can
    }
}

bool SplitGs1PrintedType(const QString& printedType, QString* barCodeType, QString* data) {
    // The last blank is the right cut because a type such as "GS1 DataMatrix" has a blank of its
    // own. Without data, that type is cut before "DataMatrix", which does not start with '[', and
    // the result is false.
    const qsizetype blank = printedType.lastIndexOf(u' ');
    if (blank < 0 || !printedType.sliced(blank + 1).startsWith(u'[')) return false;
    const QString type = printedType.first(blank);
    // Both outputs are written only after this test, so they keep their old contents when the
    // result is false.
    if (!IsGs1ElementStringType(type)) return false;
    *barCodeType = type;
    *data = printedType.sliced(blank + 1);
    return true;
}

void CheckGs1Elements(const std::vector<Gs1Element>& elements) {
    for (const auto& element : elements) CheckGs1Value(*element.ai, element.value);
}

}  // namespace tessarin::ormalind
