/*
 * Checks whether the design of a GS1 rule can give valid element strings, before any barcode is
 * made from it. CheckGs1Item compares one item with the table entry of its identifier, and
 * CheckGs1Rule looks at how the identifiers combine and how long the result can get. The two
 * complement each other: CheckGs1Rule does not refuse an unsupported identifier, which
 * CheckGs1Item does. Both stop at the first problem and raise it.
 */
#include "ormalind/Gs1RuleChecks.h"

#include <map>

#include "ormalind/BarCodeData.h"
#include "ormalind/Gs1ElementString.h"
#include "ormalind/Refusal.h"
#include "ormalind/SegmentText.h"

namespace tessarin::ormalind {

namespace {

// The most data characters a GS1-128 symbol holds.
constexpr int kGs1128Capacity = 48;

QString AiText(const QString& ai) {
    return QStringLiteral("应用标识符") + Gs1Label(ai);
}

[[noreturn]] void RefuseFor(const RuleItem& item, const Gs1ApplicationIdentifier& ai,
                            const QString& reason) {
    Refuse(ItemLabel(item) + QStringLiteral("不能用于") + AiText(ai.ai) + QStringLiteral("：") +
           reason);
}

bool IsDateItem(const RuleItem& item) {
    return item.sourceType == SourceCode::MadeDate || item.sourceType == SourceCode::ExpiryDate;
}

// Data sources whose values are codes of lookups, never only digits by design.
bool GivesCodes(const RuleItem& item) {
    return item.sourceType == SourceCode::Vendor || item.sourceType == SourceCode::Warehouse ||
           item.sourceType == SourceCode::Position || item.sourceType == SourceCode::Unit;
}

// Data sources whose values are computed digits, which a check digit cannot end by design.
bool GivesComputedDigits(const RuleItem& item) {
    return item.sourceType == SourceCode::UnitPrice || IsDateItem(item) ||
           item.sourceType == SourceCode::ShelfLife || item.sourceType == SourceCode::Serial ||
           item.sourceType == SourceCode::CheckDigit;
}

// The text the item always gives, for constants (and manual items until overwritten).
bool HasOwnText(const RuleItem& item) {
    // A related value of blanks alone counts as no text, so there is nothing to check at design
    // time.
    return (item.sourceType == SourceCode::Constant || item.sourceType == SourceCode::Manual) &&
           !item.relatedValue.trimmed().isEmpty();
}

void CheckFormat(const RuleItem& item, const Gs1ApplicationIdentifier& ai) {
    // Tested before the length, so that a wrong source or date format is named as the reason. Even
    // a constant of six digits is refused here, because only the two date sources are accepted.
    if (ai.date == Gs1DateKind::Yymmdd &&
        !(IsDateItem(item) && item.relatedValue.trimmed() == u"yymmdd"))
        RefuseFor(item, ai,
                  AiText(ai.ai) + QStringLiteral("需要日期格式为yymmdd的生产日期或失效日期"));
    // Other sources may still serve a date with time; the length test below then requires 10
    // characters from them.
    if (ai.date == Gs1DateKind::YymmddHhmm && IsDateItem(item))
        RefuseFor(
            item, ai,
            AiText(ai.ai) + QStringLiteral("需要10位的日期和时间（yymmddhhmm），日期项只有日期"));
    if (ai.fixed && item.length != ai.length)
        RefuseFor(item, ai,
                  AiText(ai.ai) + QStringLiteral("需要长度") + QString::number(ai.length) +
                      QStringLiteral("，而不是") + QString::number(item.length));
    // A shorter item is fine for a variable-length identifier: for a batch number, 12 is accepted
    // and 21 is refused.
    if (!ai.fixed && item.length > ai.length)
        RefuseFor(item, ai,
                  AiText(ai.ai) + QStringLiteral("最多") + QString::number(ai.length) +
                      QStringLiteral("个字符，而项的长度是") + QString::number(item.length));
    // Codes may contain letters, so these sources suit alphanumeric identifiers only.
    if (ai.charset == Gs1Charset::Numeric && GivesCodes(item))
        RefuseFor(item, ai, AiText(ai.ai) + QStringLiteral("只能由数字组成"));
    if (ai.checkDigit && GivesComputedDigits(item))
        RefuseFor(item, ai,
                  AiText(ai.ai) + QStringLiteral("以校验位结尾，") + item.sourceName +
                      QStringLiteral("不能提供"));
    if (!HasOwnText(item)) return;
    const QString text = item.relatedValue.trimmed();
    // A constant is already the whole value, so it gets the full check now, including length and
    // check digit: for identifier 01 a constant of 13 digits is refused.
    if (item.sourceType == SourceCode::Constant && ai.fixed) {
        CheckGs1Value(ai, text);
        return;
    }
    if (ai.checkDigit || ai.date != Gs1DateKind::None) return;  // checked when stored
    // In the present table each fixed-length identifier has a check digit or a date, so only
    // variable-length ones get here. What is tested is the maximum length and the characters.
    CheckGs1Value(ai, text);
}

}  // namespace

void CheckGs1Item(const RuleItem& item) {
    if (item.applicationId.isEmpty())
        Refuse(ItemLabel(item) +
               QStringLiteral("没有应用标识符：GS1条码的每一项都要选择应用标识符"));
    const auto* ai = FindGs1ApplicationIdentifier(item.applicationId);
    if (!ai)
        Refuse(ItemLabel(item) + QStringLiteral("的应用标识符") + Quoted(item.applicationId) +
               QStringLiteral("不受支持"));
    CheckFormat(item, *ai);
}

void CheckGs1Rule(const BarCodeRule& rule) {
    // Keeps the first item of each identifier, so that the message about a repeated one can name
    // both items.
    std::map<QString, const RuleItem*> byAi;
    int longest = 0;
    for (size_t i = 0; i < rule.Items.size(); ++i) {
        const RuleItem& item = *rule.Items[i];
        const auto [at, added] = byAi.emplace(item.applicationId, &item);
        if (!added)
            Refuse(AiText(item.applicationId) + QStringLiteral("用了两次：") +
                   ItemLabel(*at->second) + QStringLiteral("和") + ItemLabel(item));
        const auto* ai = FindGs1ApplicationIdentifier(item.applicationId);
        // Counts the longest possible text: identifier digits plus the full item length, and one
        // more for each separator. An unsupported identifier adds no separator.
        longest += static_cast<int>(item.applicationId.size()) + item.length;
        if (ai && i + 1 < rule.Items.size() && NeedsSeparator(*ai)) ++longest;
    }
    const auto has = [&](const char16_t* ai) { return byAi.count(QString::fromUtf16(ai)) > 0; };
    // Refuses only when the rule uses the first identifier and the condition for its companion is
    // false; a rule without that identifier passes.
    const auto needs = [&](const char16_t* ai, bool present, const QString& needed) {
        if (has(ai) && !present)
            Refuse(AiText(QString::fromUtf16(ai)) + QStringLiteral("需要同时有") + needed);
    };
    needs(u"21", has(u"01") || has(u"02"), AiText(QStringLiteral("01")) + QStringLiteral("或(02)"));
    needs(u"10", has(u"01") || has(u"02"), AiText(QStringLiteral("01")) + QStringLiteral("或(02)"));
    // This line and the next make 02 and 37 a pair: either both are in the rule or neither is.
    needs(u"37", has(u"02"), AiText(QStringLiteral("02")));
    needs(u"02", has(u"37"), AiText(QStringLiteral("37")));
    if (has(u"01") && has(u"02"))
        Refuse(AiText(QStringLiteral("01")) + QStringLiteral("和(02)不能同时使用"));
    // Only GS1-128 has this limit here. GTIN, expiry date, batch of 10 and serial of 10 make 16 +
    // 8 + 12 + 1 + 12 = 49 characters and are refused; with a batch of 9 the total is 48 and fits.
    if (rule.barCodeType.trimmed() == u"GS1-128" && longest > kGs1128Capacity)
        Refuse(QStringLiteral("GS1-128条码最多容纳") + QString::number(kGs1128Capacity) +
               QStringLiteral("个字符，这个规则的条码最长有") + QString::number(longest) +
               QStringLiteral("个字符，请改用GS1 DataMatrix或GS1 QR"));
}

}  // namespace tessarin::ormalind
