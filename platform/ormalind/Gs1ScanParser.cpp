#include "ormalind/Gs1ScanParser.h"

#include <QUrl>
#include <QUrlQuery>

#include "ormalind/BarCodeData.h"
#include "ormalind/Refusal.h"
#include "ormalind/SegmentText.h"

namespace tessarin::ormalind {

namespace {

// Symbology identifiers of symbols that carry GS1 data.
const QStringList& Gs1SymbologyIdentifiers() {
    static const QStringList identifiers = {QStringLiteral("]C1"), QStringLiteral("]d2"),
                                            QStringLiteral("]Q3"), QStringLiteral("]e0")};
    return identifiers;
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsDigitalLink(const QString& text) {
    return text.startsWith(u"https://", Qt::CaseInsensitive) ||
           text.startsWith(u"http://", Qt::CaseInsensitive);
}

// The supported identifier of exactly these digits, or a refusal naming them.
const Gs1ApplicationIdentifier& KnownIdentifier(const QString& digits) {
    const auto* ai = FindGs1ApplicationIdentifier(digits);
    if (!ai) Refuse(QStringLiteral("不支持的应用标识符") + Quoted(digits));
    return *ai;
}

[[noreturn]] void RefuseCutShort(const Gs1ApplicationIdentifier& ai, const QString& value) {
    Refuse(QStringLiteral("应用标识符") + Gs1Label(ai.ai) + QStringLiteral("的值") + Quoted(value) +
           QStringLiteral("的长度必须是") + QString::number(ai.length));
}

// The element string after its symbology identifier: values of a predefined or fixed length
// end there (a separator after them is skipped), others at the next separator.
std::vector<Gs1Element> ParseElementString(QStringView text) {
    std::vector<Gs1Element> elements;
    qsizetype pos = 0;
    while (pos < text.size()) {
        if (text[pos] == kGs1Separator) {
            ++pos;
            continue;
        }
        const auto* ai = Gs1ApplicationIdentifierAt(text.sliced(pos));
        if (!ai) {
            qsizetype end = pos;
            while (end < text.size() && end < pos + 4 && IsDigit(text[end])) ++end;
            Refuse(QStringLiteral("不支持的应用标识符") +
                   Quoted(text.sliced(pos, std::max<qsizetype>(end - pos, 1)).toString()));
        }
        pos += ai->ai.size();
        qsizetype end = text.indexOf(kGs1Separator, pos);
        if (end < 0) end = text.size();
        if (ai->fixed) {
            if (end - pos < ai->length) RefuseCutShort(*ai, text.sliced(pos, end - pos).toString());
            end = pos + ai->length;
        }
        elements.push_back({ai, text.sliced(pos, end - pos).toString()});
        pos = end;
    }
    return elements;
}

// The position of the next "(digits)" of a supported identifier at or after `from`, or -1.
qsizetype NextBracketedIdentifier(QStringView text, qsizetype from, QString* digits) {
    for (qsizetype open = text.indexOf(u'(', from); open >= 0;
         open = text.indexOf(u'(', open + 1)) {
        const qsizetype close = text.indexOf(u')', open + 1);
        if (close < 0) return -1;
        const QStringView inside = text.sliced(open + 1, close - open - 1);
        if (FindGs1ApplicationIdentifier(inside)) {
            *digits = inside.toString();
            return open;
        }
    }
    return -1;
}

std::vector<Gs1Element> ParseBracketed(QStringView text) {
    std::vector<Gs1Element> elements;
    QString digits;
    qsizetype open = NextBracketedIdentifier(text, 0, &digits);
    if (open != 0) {
        const qsizetype close = text.indexOf(u')');
        KnownIdentifier(text.sliced(1, std::max<qsizetype>(close - 1, 0)).toString());
    }
    while (open >= 0) {
        const auto& ai = KnownIdentifier(digits);
        const qsizetype start = open + digits.size() + 2;
        QString nextDigits;
        const qsizetype next = NextBracketedIdentifier(text, start, &nextDigits);
        const qsizetype end = next < 0 ? text.size() : next;
        elements.push_back({&ai, text.sliced(start, end - start).toString()});
        open = next;
        digits = nextDigits;
    }
    return elements;
}

// A GTIN in a Digital Link may be written with 8, 12 or 13 digits: it is the GTIN-14 with
// leading zeros.
QString DigitalLinkValue(const Gs1ApplicationIdentifier& ai, const QString& value) {
    if (ai.ai == u"01" && value.size() < 14 && value.size() >= 8)
        return value.rightJustified(14, u'0');
    return value;
}

// The path's identifier and value pairs from its first supported identifier on, then the
// query's items named by identifiers (other query items belong to the link, not the data).
std::vector<Gs1Element> ParseDigitalLink(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        Refuse(QStringLiteral("GS1数字链接") + Quoted(text) + QStringLiteral("不是正确的网址"));
    const QStringList segments = url.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts);
    std::vector<Gs1Element> elements;
    qsizetype first = 0;
    while (first < segments.size() && !FindGs1ApplicationIdentifier(segments[first])) ++first;
    for (qsizetype i = first; i < segments.size(); i += 2) {
        const auto& ai = KnownIdentifier(segments[i]);
        if (i + 1 >= segments.size())
            Refuse(QStringLiteral("GS1数字链接中应用标识符") + Gs1Label(ai.ai) +
                   QStringLiteral("没有值"));
        const QString value = QUrl::fromPercentEncoding(segments[i + 1].toUtf8());
        elements.push_back({&ai, DigitalLinkValue(ai, value)});
    }
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (key.isEmpty() || !std::all_of(key.begin(), key.end(), IsDigit)) continue;
        const auto& ai = KnownIdentifier(key);
        elements.push_back({&ai, DigitalLinkValue(ai, value)});
    }
    if (elements.empty())
        Refuse(QStringLiteral("GS1数字链接") + Quoted(text) + QStringLiteral("中没有应用标识符"));
    return elements;
}

QString WithoutSymbologyIdentifier(const QString& text) {
    for (const QString& identifier : Gs1SymbologyIdentifiers())
        if (text.startsWith(identifier)) return text.mid(identifier.size());
    return text;
}

// Whether the item writes its value zero-padded (numbers) rather than right-aligned with blanks.
bool IsZeroPadded(const RuleItem& item) {
    return item.sourceType == SourceCode::UnitPrice || item.sourceType == SourceCode::ShelfLife ||
           item.sourceType == SourceCode::Serial;
}

// The segment of the item for a scanned value of its identifier.
QString SegmentOf(const RuleItem& item, const Gs1Element& element) {
    const Gs1ApplicationIdentifier& ai = *element.ai;
    CheckGs1Value(ai, element.value);
    if (element.value.size() > item.length)
        Refuse(QStringLiteral("应用标识符") + Gs1Label(ai.ai) + QStringLiteral("的值") +
               Quoted(element.value) + QStringLiteral("超过了") + ItemLabel(item) +
               QStringLiteral("的长度") + QString::number(item.length));
    if (ai.fixed) return element.value;
    return IsZeroPadded(item) ? element.value.rightJustified(item.length, u'0')
                              : AlignedText(item, element.value);
}

// The stored text of the rule's barcode whose elements were scanned, in rule order.
QString StoredTextOfElements(const BarCodeRule& rule, const std::vector<Gs1Element>& elements) {
    std::vector<QString> segments(rule.Items.size());
    std::vector<bool> filled(rule.Items.size(), false);
    for (const Gs1Element& element : elements) {
        size_t i = 0;
        while (i < rule.Items.size() && rule.Items[i]->applicationId != element.ai->ai) ++i;
        if (i == rule.Items.size())
            Refuse(QStringLiteral("条码规则") + Quoted(rule.ruleId) +
                   QStringLiteral("没有应用标识符") + Gs1Label(element.ai->ai) +
                   QStringLiteral("，不能读入它的值") + Quoted(element.value));
        if (filled[i])
            Refuse(QStringLiteral("应用标识符") + Gs1Label(element.ai->ai) +
                   QStringLiteral("在条码中出现了两次"));
        segments[i] = SegmentOf(*rule.Items[i], element);
        filled[i] = true;
    }
    QString stored;
    for (size_t i = 0; i < rule.Items.size(); ++i) {
        if (!filled[i])
            Refuse(QStringLiteral("条码中缺少应用标识符") + Gs1Label(rule.Items[i]->applicationId) +
                   QStringLiteral("（") + ItemLabel(*rule.Items[i]) + QStringLiteral("）"));
        stored += segments[i];
    }
    return stored;
}

}  // namespace

bool IsGs1Scan(const QString& scanned) {
    const QString text = scanned.trimmed();
    for (const QString& identifier : Gs1SymbologyIdentifiers())
        if (text.startsWith(identifier)) return true;
    if (text.contains(kGs1Separator) || IsDigitalLink(text)) return true;
    return text.size() > 3 && text[0] == u'(' && IsDigit(text[1]) && IsDigit(text[2]);
}

std::vector<Gs1Element> ParseGs1Scan(const QString& scanned) {
    const QString text = WithoutSymbologyIdentifier(scanned.trimmed());
    if (IsDigitalLink(text)) return ParseDigitalLink(text);
    if (text.startsWith(u'(')) return ParseBracketed(text);
    return ParseElementString(text);
}

QString StoredTextOfScan(const BarCodeRule& rule, const QString& scanned) {
    if (!IsGs1ElementStringType(rule.barCodeType)) return scanned;
    const QString text = scanned.trimmed();
    if (IsGs1Scan(text)) return StoredTextOfElements(rule, ParseGs1Scan(text));
    // Without a GS1 mark, a text of another length than the rule's that starts with an
    // identifier is read as a bare element string; one that does not read as such may be a
    // stored text shown without its leading blanks, and goes on as typed.
    if (text.size() == rule.itemsLength() || !Gs1ApplicationIdentifierAt(text)) return scanned;
    try {
        return StoredTextOfElements(rule, ParseGs1Scan(text));
    } catch (const ComponentError&) {
        return scanned;
    }
}

}  // namespace tessarin::ormalind
