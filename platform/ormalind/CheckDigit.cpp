/*
 * Computes check digits and applies them to a rule's segments in both directions: filling them in
 * while a barcode is composed, and verifying them in a finished text. Both take everything before
 * the segment as its input, so an earlier check digit is covered by a later one.
 */
#include "ormalind/CheckDigit.h"

#include "ormalind/BarCodeData.h"
#include "ormalind/Refusal.h"

namespace tessarin::ormalind {

// For 1234567 the weighted sum from the right is 21 + 6 + 15 + 4 + 9 + 2 + 3 = 60. The outer
// modulo then makes the digit 0 where 10 - 0 would give 10.
QChar Gs1CheckDigit(QStringView digits) {
    if (digits.isEmpty()) return {};
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const QChar c = digits[i];
        if (c < u'0' || c > u'9') return {};
        sum += (c.unicode() - u'0') * weight;
        // Switches between 3 and 1.
        weight = 4 - weight;
    }
    return QChar(u'0' + (10 - sum % 10) % 10);
}

void FillCheckDigits(const BarCodeRule& rule, BarCodeParts& parts) {
    QString before;
    for (size_t i = 0; i < rule.Items.size() && i < parts.Items.size(); ++i) {
        QString& segment = parts.Items[i].value;
        if (rule.Items[i]->sourceType == SourceCode::CheckDigit) {
            const QChar digit = Gs1CheckDigit(before);
            // A segment longer than one place is filled with zeros on the left: 7 in two places is
            // 07.
            segment = digit.isNull() ? QString(rule.Items[i]->length, u' ')
                                     : QString(digit).rightJustified(rule.Items[i]->length, u'0');
        }
        before += segment;
    }
}

void VerifyCheckDigits(const BarCodeRule& rule, const QString& text) {
    int position = 0;
    for (const auto& item : rule.Items) {
        if (item->sourceType == SourceCode::CheckDigit) {
            const QStringView before = QStringView(text).left(position);
            const QChar expected = Gs1CheckDigit(before);
            const QStringView found = QStringView(text).mid(position, item->length);
            if (expected.isNull())
                Refuse(QStringLiteral("条形码") + Quoted(text) + QStringLiteral("的校验位前面") +
                       QStringLiteral("必须都是数字"));
            if (found != QString(expected).rightJustified(item->length, u'0'))
                Refuse(QStringLiteral("条形码") + Quoted(text) + QStringLiteral("的校验位") +
                       Quoted(found.toString()) + QStringLiteral("不正确，应为") +
                       Quoted(QString(expected)));
        }
        // Positions are summed from the item lengths, so the text must already be aligned; a
        // missing blank would shift each later segment.
        position += item->length;
    }
}

}  // namespace tessarin::ormalind
