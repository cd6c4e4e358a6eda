#include "ormalind/SerialNumbers.h"

#include "db/Connection.h"
#include "ormalind/BarCodeData.h"
#include "ormalind/Refusal.h"

namespace tessarin::ormalind {

namespace {

bool IsSerial(const RuleItem& item) {
    return item.sourceType == SourceCode::Serial;
}

// Neither the serial nor a digit computed from it.
bool IsGroupItem(const RuleItem& item) {
    return !IsSerial(item) && item.sourceType != SourceCode::CheckDigit;
}

QString SerialDigits(const BarCodeRule& rule, const BarCodeParts& parts) {
    QString digits;
    for (size_t i = 0; i < rule.Items.size(); ++i)
        if (IsSerial(*rule.Items[i])) digits += parts.Items[i].value;
    return digits;
}

int SerialLength(const BarCodeRule& rule) {
    int length = 0;
    for (const auto& item : rule.Items)
        if (IsSerial(*item)) length += item->length;
    return length;
}

}  // namespace

bool HasSerial(const BarCodeRule& rule) {
    return SerialLength(rule) > 0;
}

bool SerialUnset(const BarCodeRule& rule, const BarCodeParts& parts) {
    for (QChar c : SerialDigits(rule, parts))
        if (c != u'0' && c != u' ') return false;
    return true;
}

bool SameOtherSegments(const BarCodeRule& rule, const BarCodeParts& a, const BarCodeParts& b) {
    return SerialGroup(rule, a) == SerialGroup(rule, b);
}

bool SameSerial(const BarCodeRule& rule, const BarCodeParts& a, const BarCodeParts& b) {
    return SerialDigits(rule, a) == SerialDigits(rule, b);
}

QString SerialGroup(const BarCodeRule& rule, const BarCodeParts& parts) {
    QString group;
    for (size_t i = 0; i < rule.Items.size(); ++i)
        if (IsGroupItem(*rule.Items[i])) group += parts.Items[i].value;
    return group;
}

qint64 TakeSerials(db::Connection& connection, const BarCodeRule& rule, const QString& group,
                   qint64 count) {
    auto counter = connection.Query(
        QStringLiteral("INSERT INTO BarCodeSerial (cRuleId, cGroup, iLast) VALUES (?, ?, ?)"
                       " ON CONFLICT (cRuleId, cGroup) DO UPDATE SET iLast = BarCodeSerial.iLast + "
                       "EXCLUDED.iLast"
                       " RETURNING iLast"),
        {rule.ruleId, group, count});
    const qint64 last = counter->Value(0).toLongLong();
    if (!SerialFits(rule, last))
        Refuse(QStringLiteral("规则") + Quoted(rule.ruleId) + QStringLiteral("的流水号已经用完"));
    return last - count + 1;
}

bool SerialFits(const BarCodeRule& rule, qint64 serial) {
    return QString::number(serial).size() <= SerialLength(rule);
}

void SetSerialNumber(const BarCodeRule& rule, BarCodeParts& parts, qint64 serial) {
    const int serialLength = SerialLength(rule);
    const QString digits = QString::number(serial).rightJustified(serialLength, u'0');
    int offset = 0;
    for (size_t i = 0; i < rule.Items.size(); ++i) {
        const RuleItem& item = *rule.Items[i];
        if (!IsSerial(item)) continue;
        parts.Items[i].value = digits.mid(offset, item.length);
        offset += item.length;
    }
}

std::optional<qint64> SerialNumber(const BarCodeRule& rule, const BarCodeParts& parts) {
    bool isNumber = false;
    const qint64 serial = SerialDigits(rule, parts).toLongLong(&isNumber);
    if (!isNumber || serial <= 0) return std::nullopt;
    return serial;
}

void RecordSerial(db::Connection& connection, const BarCodeRule& rule, const BarCodeParts& parts) {
    if (!HasSerial(rule)) return;
    if (const auto serial = SerialNumber(rule, parts))
        RecordSerials(connection, rule, SerialGroup(rule, parts), *serial);
}

void RecordSerials(db::Connection& connection, const BarCodeRule& rule, const QString& group,
                   qint64 highest) {
    connection.Execute(
        QStringLiteral("INSERT INTO BarCodeSerial (cRuleId, cGroup, iLast) VALUES (?, ?, ?)"
                       " ON CONFLICT (cRuleId, cGroup) DO UPDATE SET iLast = EXCLUDED.iLast"
                       " WHERE EXCLUDED.iLast > BarCodeSerial.iLast"),
        {rule.ruleId, group, highest});
}

}  // namespace tessarin::ormalind
