#include "barcodeserver/SerialNumbers.h"

#include <QStringList>

#include "barcodeserver/BarCodeData.h"
#include "barcodeserver/Refusal.h"
#include "barcodeserver/Rows.h"
#include "db/Connection.h"

namespace tessarin::ormalind {

namespace {

bool IsSerial(const RuleItem& item) {
    return item.sourceType == SourceCode::Serial;
}

QString SerialDigits(const BarCodeRule& rule, const BarCodeParts& parts) {
    QString digits;
    for (size_t i = 0; i < rule.Items.size(); ++i)
        if (IsSerial(*rule.Items[i])) digits += parts.Items[i].value;
    return digits;
}

bool IsDigits(const QString& text) {
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return !text.isEmpty();
}

}  // namespace

bool HasSerial(const BarCodeRule& rule) {
    for (const auto& item : rule.Items)
        if (IsSerial(*item)) return true;
    return false;
}

// "0000" and blanks count as unset, "0010" does not; a rule without serial items gives no digits
// and counts as unset too.
bool SerialUnset(const BarCodeRule& rule, const BarCodeParts& parts) {
    for (QChar c : SerialDigits(rule, parts))
        if (c != u'0' && c != u' ') return false;
    return true;
}

bool SameOtherSegments(const BarCodeRule& rule, const BarCodeParts& a, const BarCodeParts& b) {
    for (size_t i = 0; i < rule.Items.size(); ++i)
        if (!IsSerial(*rule.Items[i]) && a.Items[i].value != b.Items[i].value) return false;
    return true;
}

bool SameSerial(const BarCodeRule& rule, const BarCodeParts& a, const BarCodeParts& b) {
    return SerialDigits(rule, a) == SerialDigits(rule, b);
}

void AllocateSerial(db::Connection& connection, const BarCodeRule& rule, BarCodeParts& parts) {
    QStringList serialPieces;
    QString where = QStringLiteral(" WHERE cRuleId = ? AND length(cBarCode) = ?");
    QVariantList params = {rule.ruleId, rule.itemsLength()};
    int position = 1;
    int serialLength = 0;
    for (size_t i = 0; i < rule.Items.size(); ++i) {
        const RuleItem& item = *rule.Items[i];
        const QString piece =
            QStringLiteral("substr(cBarCode, %1, %2)").arg(position).arg(item.length);
        if (IsSerial(item)) {
            serialPieces << piece;
            serialLength += item.length;
        } else {
            where += QStringLiteral(" AND ") + piece + QStringLiteral(" = ?");
            params << parts.Items[i].value;
        }
        position += item.length;
    }
    // The segments before the first serial one are the barcode's prefix: a range on the key
    // finds the group without reading every barcode of the rule. The byte order of "C" is the
    // order in which the prefix range is exact.
    QString prefix;
    for (size_t i = 0; i < rule.Items.size() && !IsSerial(*rule.Items[i]); ++i)
        prefix += parts.Items[i].value;
    const bool sqlite = connection.GetBackend() == db::Backend::SQLite;
    if (!prefix.isEmpty()) {
        // SQLite would rather walk every barcode of the rule: the unary plus keeps it on the key.
        if (sqlite)
            where.replace(QStringLiteral(" WHERE cRuleId"), QStringLiteral(" WHERE +cRuleId"));
        const QString key =
            sqlite ? QStringLiteral("cBarCode") : QStringLiteral("cBarCode COLLATE \"C\"");
        where += QStringLiteral(" AND ") + key + QStringLiteral(" >= ? AND ") + key +
                 QStringLiteral(" < ?");
        params << prefix << prefix + QChar(0xDBFF) + QChar(0xDFFF);  // + U+10FFFF
    }
    const QString serial = serialPieces.join(QStringLiteral(" || "));
    // Serial segments are zero-padded digits, so the greatest text is the greatest number.
    auto top = connection.Query(QStringLiteral("SELECT ") + serial +
                                    QStringLiteral(" AS serial FROM InventoryBarCodeSet") + where +
                                    QStringLiteral(" ORDER BY serial DESC LIMIT 1"),
                                params);
    qint64 highest = 0;
    if (!top->Eof()) {
        const QString text = TextOf(top->Value(0)).trimmed();
        if (IsDigits(text)) {
            highest = text.toLongLong();
        } else {
            // A serial entered by hand that is not all digits: read every serial of the group.
            for (auto all =
                     connection.Query(QStringLiteral("SELECT ") + serial +
                                          QStringLiteral(" FROM InventoryBarCodeSet") + where,
                                      params);
                 !all->Eof(); all->MoveNext()) {
                const QString t = TextOf(all->Value(0)).trimmed();
                if (IsDigits(t)) highest = std::max(highest, t.toLongLong());
            }
        }
    }
    const QString next = QString::number(highest + 1).rightJustified(serialLength, u'0');
    if (next.size() > serialLength)
        Refuse(QStringLiteral("规则") + Quoted(rule.ruleId) + QStringLiteral("的流水号已经用完"));
    int offset = 0;
    for (size_t i = 0; i < rule.Items.size(); ++i) {
        const RuleItem& item = *rule.Items[i];
        if (!IsSerial(item)) continue;
        parts.Items[i].value = next.mid(offset, item.length);
        offset += item.length;
    }
}

}  // namespace tessarin::ormalind
