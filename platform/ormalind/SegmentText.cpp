#include "ormalind/SegmentText.h"

#include <QRegularExpression>
#include <QStringList>
#include <limits>

#include "ormalind/Refusal.h"

namespace tessarin::ormalind {

namespace {

bool IsDigits(QStringView text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// A date in a date format of rule items (yyyymmdd, yymmdd, yyyymm, yymm), cut from its ISO
// text.
QString DateDigits(QDate date, const QString& format) {
    const QString iso = IsoDateText(date);
    QString digits = format.startsWith(u"yyyy") ? iso.first(4) : iso.sliced(2, 2);
    digits += iso.sliced(5, 2);
    if (format.endsWith(u"dd")) digits += iso.sliced(8, 2);
    return digits;
}

// Adds one to a text of decimal digits.
QString Increment(QString digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return u'1' + digits;
}

QString WithoutLeadingZeros(const QString& digits) {
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits[i] == u'0') ++i;
    return digits.mid(i);
}

// The days of one unit of the item's shelf life (天数 1, 月数 30, 年数 365), 0 for no unit.
qint64 ShelfLifeDays(const RuleItem& item) {
    const QString unit = item.relatedValue.trimmed();
    if (unit == u"天数") return 1;
    if (unit == u"月数") return 30;
    if (unit == u"年数") return 365;
    return 0;
}

int DecimalsOf(const RuleItem& item) {
    bool ok = false;
    const int decimals = item.relatedValue.trimmed().toInt(&ok);
    return ok && decimals >= 0 ? decimals : 0;
}

QString ComposeDate(const RuleItem& item, const QString& value) {
    if (value.trimmed().isEmpty()) return QString(item.length, u' ');
    const QDate date = ParseDate(value);
    if (!date.isValid())
        Refuse(ItemLabel(item) + QStringLiteral("的值") + Quoted(value) +
               QStringLiteral("不是正确的日期值"));
    const QString format = item.relatedValue.trimmed();
    const int needed = DateFormatLength(format);
    if (needed == 0 || needed != item.length)
        Refuse(ItemLabel(item) + QStringLiteral("的日期格式") + Quoted(format) +
               QStringLiteral("与长度") + QString::number(item.length) + QStringLiteral("不符"));
    if (format.startsWith(u"yy") && !format.startsWith(u"yyyy") &&
        (date.year() < 2000 || date.year() > 2099))
        Refuse(ItemLabel(item) + QStringLiteral("的日期") + Quoted(value) +
               QStringLiteral("不能用两位年份表示"));
    return DateDigits(date, format);
}

QString ComposeShelfLife(const RuleItem& item, int days) {
    if (days < 0)
        Refuse(ItemLabel(item) + QStringLiteral("的保质期天数") + Quoted(QString::number(days)) +
               QStringLiteral("不能为负数"));
    const QString unit = item.relatedValue.trimmed();
    const qint64 factor = ShelfLifeDays(item);
    if (factor == 0)
        Refuse(ItemLabel(item) + QStringLiteral("的保质期单位") + Quoted(unit) +
               QStringLiteral("必须是天数、月数或年数"));
    const qint64 amount = (days * 2LL + factor) / (2 * factor);  // rounded half up
    // The segment reads back as amount * factor days: that must be a shelf life too.
    if (amount > std::numeric_limits<int>::max() / factor)
        Refuse(ItemLabel(item) + QStringLiteral("的保质期天数") + Quoted(QString::number(days)) +
               QStringLiteral("超出了范围"));
    return PaddedDigits(item, QString::number(amount));
}

QDate DecodeDate(const RuleItem& item, const QString& segment, const QString& barCode) {
    const QString format = item.relatedValue.trimmed();
    const auto refuse = [&]() {
        Refuse(QStringLiteral("条形码") + Quoted(barCode) + QStringLiteral("中的") +
               item.sourceName + Quoted(segment) + QStringLiteral("不是正确的日期"));
    };
    if (!IsDigits(segment) || DateFormatLength(format) != segment.size()) refuse();
    const bool longYear = format.startsWith(u"yyyy");
    const int yearDigits = longYear ? 4 : 2;
    int year = segment.left(yearDigits).toInt();
    if (!longYear) year += 2000;
    const int month = segment.mid(yearDigits, 2).toInt();
    const bool hasDay = format.endsWith(u"dd");
    if (month < 1 || month > 12) refuse();
    if (hasDay) {
        const QDate date(year, month, segment.mid(yearDigits + 2, 2).toInt());
        if (!date.isValid()) refuse();
        return date;
    }
    const QDate first(year, month, 1);
    if (!first.isValid()) refuse();  // the year 0000
    // Without a day a production date means the first day, an expiry date the last.
    return item.sourceType == SourceCode::ExpiryDate ? first.addMonths(1).addDays(-1) : first;
}

}  // namespace

QString ItemLabel(const RuleItem& item) {
    return QStringLiteral("第") + QString::number(item.itemNo) + QStringLiteral("项") +
           Quoted(item.sourceName.isEmpty() ? QString::number(item.sourceType) : item.sourceName);
}

int DateFormatLength(const QString& format) {
    if (format == u"yyyymmdd") return 8;
    if (format == u"yymmdd" || format == u"yyyymm") return 6;
    if (format == u"yymm") return 4;
    return 0;
}

bool IsShelfLifeUnit(const QString& unit) {
    return unit == u"天数" || unit == u"月数" || unit == u"年数";
}

QDate ParseDate(const QString& text) {
    const QString t = text.trimmed();
    // yyyy-mm-dd, as dates are stored, is read without the expression.
    const QStringView v(t);
    const auto separator = [&](int i) { return v[i] == u'-' || v[i] == u'/' || v[i] == u'.'; };
    if (v.size() == 10 && separator(4) && separator(7) && IsDigits(v.first(4)) &&
        IsDigits(v.sliced(5, 2)) && IsDigits(v.sliced(8, 2)))
        return QDate(v.first(4).toInt(), v.sliced(5, 2).toInt(), v.sliced(8, 2).toInt());
    static const QRegularExpression separated(
        QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"));
    const auto m = separated.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (t.size() == 8 && IsDigits(t))
        return QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
    return {};
}

QString IsoDateText(QDate date) {
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 1 || year > 9999) return date.toString(Qt::ISODate);
    QString text(10, u'-');
    const auto put = [&text](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10) text[at + i] = QChar(u'0' + value % 10);
    };
    put(0, year, 4);
    put(5, month, 2);
    put(8, day, 2);
    return text;
}

QString AlignedText(const RuleItem& item, const QString& text) {
    if (text.size() > item.length)
        Refuse(ItemLabel(item) + QStringLiteral("的值") + Quoted(text) +
               QStringLiteral("超过了长度") + QString::number(item.length));
    return text.rightJustified(item.length, u' ');
}

QString PaddedDigits(const RuleItem& item, const QString& digits) {
    if (digits.size() > item.length)
        Refuse(ItemLabel(item) + QStringLiteral("的值") + Quoted(digits) +
               QStringLiteral("超过了长度") + QString::number(item.length));
    return digits.rightJustified(item.length, u'0');
}

QString DigitsFromPrice(const QString& price, int decimals) {
    static const QRegularExpression number(QStringLiteral("^\\+?(\\d*)(?:\\.(\\d*))?$"));
    const QString t = price.trimmed();
    const auto m = number.match(t);
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty())) {
        if (t.startsWith(u'-'))
            Refuse(QStringLiteral("单价") + Quoted(price) + QStringLiteral("不能为负数"));
        Refuse(QStringLiteral("单价") + Quoted(price) + QStringLiteral("不是正确的数值"));
    }
    const QString fraction = m.captured(2).leftJustified(decimals + 1, u'0');
    QString digits = m.captured(1) + fraction.left(decimals);
    if (digits.isEmpty()) digits = QStringLiteral("0");
    if (fraction[decimals] >= u'5') digits = Increment(digits);
    return WithoutLeadingZeros(digits);
}

QString PriceFromDigits(const QString& digits, int decimals, const QString& barCode) {
    if (!IsDigits(digits))
        Refuse(QStringLiteral("条形码") + Quoted(barCode) + QStringLiteral("中的单价") +
               Quoted(digits) + QStringLiteral("不是正确的数值"));
    const QString padded = digits.rightJustified(decimals + 1, u'0');
    const QString whole = WithoutLeadingZeros(padded.left(padded.size() - decimals));
    QString fraction = padded.right(decimals);
    while (fraction.endsWith(u'0')) fraction.chop(1);
    return fraction.isEmpty() ? whole : whole + u'.' + fraction;
}

QString ComposeSegment(const RuleItem& item, const BarCodeData& data, const QString& current) {
    const int code = item.sourceType;
    const QString held = current.trimmed();
    switch (code) {
        case SourceCode::UnitPrice: {
            const QString price = data.fUnitCost.trimmed();
            if (price.isEmpty()) return QString(item.length, u' ');
            return PaddedDigits(item, DigitsFromPrice(price, DecimalsOf(item)));
        }
        case SourceCode::MadeDate:
        case SourceCode::ExpiryDate:
            return ComposeDate(item, data.ValueOf(code));
        case SourceCode::ShelfLife:
            return ComposeShelfLife(item, data.iMassDate);
        case SourceCode::Constant:
            return AlignedText(item, item.relatedValue);
        case SourceCode::Manual:
            return AlignedText(item, held.isEmpty() ? item.relatedValue : held);
        case SourceCode::Serial:
            if (held.isEmpty()) return QString(item.length, u'0');
            if (!IsDigits(held))
                Refuse(ItemLabel(item) + QStringLiteral("的值") + Quoted(held) +
                       QStringLiteral("必须是数字"));
            return PaddedDigits(item, held);
        case SourceCode::Undefined:
            return held.isEmpty() ? QString(item.length, u'0') : AlignedText(item, held);
        case SourceCode::CheckDigit:  // computed from the whole barcode (FillCheckDigits)
            return QString(item.length, u' ');
        default:
            break;
    }
    if (code == SourceCode::StockCode || (code >= SourceCode::Vendor && code <= SourceCode::Unit) ||
        SourceCode::IsFree(code))
        return AlignedText(item, data.ValueOf(code).trimmed());
    return QString(item.length, u' ');
}

void DecodeSegment(const RuleItem& item, const QString& segment, const QString& barCode,
                   BarCodeData& data) {
    const int code = item.sourceType;
    const QString value = segment.trimmed();
    switch (code) {
        case SourceCode::StockCode:
            if (!data.cInvCode.trimmed().isEmpty() && data.cInvCode.trimmed() != value)
                Refuse(QStringLiteral("条形码") + Quoted(barCode) + QStringLiteral("中的存货编码") +
                       Quoted(value) + QStringLiteral("与存货") + Quoted(data.cInvCode.trimmed()) +
                       QStringLiteral("不符"));
            data.cInvCode = value;
            return;
        case SourceCode::UnitPrice:
            data.fUnitCost =
                value.isEmpty() ? QString() : PriceFromDigits(value, DecimalsOf(item), barCode);
            return;
        case SourceCode::MadeDate:
        case SourceCode::ExpiryDate:
            data.SetValueOf(code, value.isEmpty()
                                      ? QString()
                                      : IsoDateText(DecodeDate(item, segment, barCode)));
            return;
        case SourceCode::ShelfLife: {
            if (value.isEmpty()) {
                data.iMassDate = 0;
                return;
            }
            if (!IsDigits(value))
                Refuse(QStringLiteral("条形码") + Quoted(barCode) + QStringLiteral("中的保质期") +
                       Quoted(segment) + QStringLiteral("不是正确的数值"));
            const qint64 factor = std::max<qint64>(ShelfLifeDays(item), 1);
            bool ok = false;
            const qint64 amount = value.toLongLong(&ok);
            if (!ok || amount > std::numeric_limits<int>::max() / factor)
                Refuse(QStringLiteral("条形码") + Quoted(barCode) + QStringLiteral("中的") +
                       ItemLabel(item) + Quoted(segment) + QStringLiteral("超出了范围"));
            data.iMassDate = static_cast<int>(amount * factor);
            return;
        }
        case SourceCode::Constant:
            if (value != item.relatedValue.trimmed())
                Refuse(QStringLiteral("条形码") + Quoted(barCode) + QStringLiteral("中的") +
                       ItemLabel(item) + QStringLiteral("应为") +
                       Quoted(item.relatedValue.trimmed()));
            return;
        case SourceCode::Serial:
            if (!value.isEmpty() && !IsDigits(value))
                Refuse(QStringLiteral("条形码") + Quoted(barCode) + QStringLiteral("中的流水号") +
                       Quoted(segment) + QStringLiteral("必须是数字"));
            return;
        default:
            break;
    }
    if ((code >= SourceCode::Vendor && code <= SourceCode::Unit) || SourceCode::IsFree(code))
        data.SetValueOf(code, value);
}

}  // namespace tessarin::ormalind
