/*
 * Holds the fixed table of supported GS1 application identifiers and checks values against it. The
 * table is built on the first lookup and never changes afterwards, so the pointers that the find
 * functions return stay valid until the program ends, and element lists can store them.
 * CheckGs1Value runs its tests from the general to the specific: blank, length, characters, check
 * digit, date. The later tests cut the value at fixed positions and rely on the earlier ones
 * having passed.
 */
#include "ormalind/Gs1ApplicationIdentifiers.h"

#include <QDate>

#include "ormalind/CheckDigit.h"
#include "ormalind/Refusal.h"

namespace tessarin::ormalind {

namespace {

using Charset = Gs1Charset;
using Date = Gs1DateKind;

std::vector<Gs1ApplicationIdentifier> BuildTable() {
    // The columns follow the field order of Gs1ApplicationIdentifier; columns left out keep the
    // defaults there: variable length, no check digit, no date. No identifier may be the beginning
    // of another: with "24" beside "240", a prefix lookup would stop at whichever comes first.
    std::vector<Gs1ApplicationIdentifier> table = {
        {QStringLiteral("00"), QStringLiteral("系列货运包装箱代码"), Charset::Numeric, 18, true,
         true},
        {QStringLiteral("01"), QStringLiteral("全球贸易项目代码"), Charset::Numeric, 14, true,
         true},
        {QStringLiteral("02"), QStringLiteral("所含贸易项目代码"), Charset::Numeric, 14, true,
         true},
        {QStringLiteral("10"), QStringLiteral("批号"), Charset::Alphanumeric, 20},
        {QStringLiteral("11"), QStringLiteral("生产日期"), Charset::Numeric, 6, true, false,
         Date::Yymmdd},
        {QStringLiteral("13"), QStringLiteral("包装日期"), Charset::Numeric, 6, true, false,
         Date::Yymmdd},
        {QStringLiteral("15"), QStringLiteral("保质期"), Charset::Numeric, 6, true, false,
         Date::Yymmdd},
        {QStringLiteral("17"), QStringLiteral("有效期"), Charset::Numeric, 6, true, false,
         Date::Yymmdd},
        {QStringLiteral("21"), QStringLiteral("序列号"), Charset::Alphanumeric, 20},
        {QStringLiteral("30"), QStringLiteral("可变数量"), Charset::Numeric, 8},
        {QStringLiteral("37"), QStringLiteral("所含贸易项目数量"), Charset::Numeric, 8},
        {QStringLiteral("240"), QStringLiteral("附加产品标识"), Charset::Alphanumeric, 30},
        {QStringLiteral("241"), QStringLiteral("客户方代码"), Charset::Alphanumeric, 30},
        {QStringLiteral("250"), QStringLiteral("二级序列号"), Charset::Alphanumeric, 30},
        {QStringLiteral("400"), QStringLiteral("客户订单号"), Charset::Alphanumeric, 30},
        {QStringLiteral("7003"), QStringLiteral("有效期截止时间"), Charset::Numeric, 10, true,
         false, Date::YymmddHhmm},
    };
    // Adds the nine identifiers 91 to 99, which share one format and keep the table in digit
    // order.
    for (int k = 91; k <= 99; ++k)
        table.push_back(
            {QString::number(k), QStringLiteral("企业内部信息"), Charset::Alphanumeric, 90});
    return table;
}

// The first two digits of the identifiers whose values have a length known in advance: no
// separator follows them.
bool HasPredefinedLength(QStringView ai) {
    // Decides on separators only, so it also lists prefixes that BuildTable has no entry for, such
    // as "03" or "31". For "240" the prefix is "24", which is not listed, so a separator is
    // needed.
    static const QStringList prefixes = {
        QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
        QStringLiteral("04"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"),
        QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("17"),
        QStringLiteral("18"), QStringLiteral("19"), QStringLiteral("20"), QStringLiteral("31"),
        QStringLiteral("32"), QStringLiteral("33"), QStringLiteral("34"), QStringLiteral("35"),
        QStringLiteral("36"), QStringLiteral("41")};
    return ai.size() >= 2 && prefixes.contains(ai.first(2));
}

bool IsDigits(QStringView text) {
    // Compares with ASCII digits because QChar::isDigit also accepts the digits of other scripts.
    // An empty text counts as digits, so emptiness must be tested elsewhere.
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Whether yymmdd (and hhmm after it) is a real moment. Years are read as 20yy: GS1's rule for
// the century moves a year by a hundred at most, which keeps 29 February where it is, except
// for 1900 and 2100, outside anything a barcode of today carries.
bool IsRealDate(QStringView digits, Gs1DateKind kind) {
    // Needs at least six digits, ten with a time, because sliced must stay within the text;
    // CheckGs1Value has tested length and characters by then. For example, 251231 gives 2025, 12
    // and 31.
    const int year = 2000 + digits.sliced(0, 2).toInt();
    const int month = digits.sliced(2, 2).toInt();
    const int day = digits.sliced(4, 2).toInt();
    if (!QDate::isValid(year, month, day)) return false;
    if (kind != Gs1DateKind::YymmddHhmm) return true;
    // The time runs from 0000 to 2359, so 2400 is refused.
    return digits.sliced(6, 2).toInt() < 24 && digits.sliced(8, 2).toInt() < 60;
}

// The common beginning of the messages about a wrong value; CheckGs1Value appends the reason to
// it.
QString ValueRefusal(const Gs1ApplicationIdentifier& ai, const QString& value) {
    return QStringLiteral("应用标识符") + Gs1Label(ai.ai) + QStringLiteral("的值") + Quoted(value);
}

QString CharacterText(QChar c) {
    // A blank or a control character would be invisible in a message, so it is shown by its code:
    // a blank becomes U+0020.
    return c.isPrint() && c != u' ' ? QString(c)
                                    : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0'));
}

}  // namespace

const std::vector<Gs1ApplicationIdentifier>& Gs1ApplicationIdentifiers() {
    // A local static is initialised once, even when several threads make the first call together.
    static const std::vector<Gs1ApplicationIdentifier> table = BuildTable();
    return table;
}

const Gs1ApplicationIdentifier* FindGs1ApplicationIdentifier(QStringView ai) {
    for (const auto& entry : Gs1ApplicationIdentifiers())
        if (entry.ai == ai) return &entry;
    return nullptr;
}

const Gs1ApplicationIdentifier* Gs1ApplicationIdentifierAt(QStringView text) {
    // The first match is the only possible one because no identifier begins another: "24012" finds
    // "240", while "70" alone finds nothing.
    for (const auto& entry : Gs1ApplicationIdentifiers())
        if (text.startsWith(entry.ai)) return &entry;
    return nullptr;
}

bool NeedsSeparator(const Gs1ApplicationIdentifier& ai) {
    return !HasPredefinedLength(ai.ai);
}

QString Gs1Label(const QString& ai) {
    return u'(' + ai + u')';
}

bool IsGs1TextCharacter(QChar c) {
    // These ranges give 62 characters and the list below 20 more, 82 in all. Neither the blank nor
    // the GS separator is among them, so neither can be part of a value.
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        return true;
    return QStringView(u"!\"%&'()*+,-./:;<=>?_").contains(c);
}

void CheckGs1Value(const Gs1ApplicationIdentifier& ai, const QString& value) {
    const QString what = ValueRefusal(ai, value);
    // A fixed-length value left blank holds only the blanks of its item.
    if (value.trimmed().isEmpty())
        Refuse(QStringLiteral("应用标识符") + Gs1Label(ai.ai) + QStringLiteral("的值不能为空"));
    // The length is that of the value as passed, without trimming, so blanks around it count too.
    if (ai.fixed && value.size() != ai.length)
        Refuse(what + QStringLiteral("的长度必须是") + QString::number(ai.length));
    if (!ai.fixed && value.size() > ai.length)
        Refuse(what + QStringLiteral("超过了最大长度") + QString::number(ai.length));
    for (QChar c : value) {
        const bool allowed = ai.charset == Gs1Charset::Numeric ? IsDigits(QStringView(&c, 1))
                                                               : IsGs1TextCharacter(c);
        if (!allowed)
            Refuse(what +
                   (ai.charset == Gs1Charset::Numeric
                        ? QStringLiteral("只能由数字组成")
                        : QStringLiteral("含有GS1条码不能表示的字符") + Quoted(CharacterText(c))));
    }
    // The value is not empty here, so back and chopped have a character to work on. For
    // 06901234567892 the digits 0690123456789 give a weighted sum of 128, so the last digit must
    // be 2.
    if (ai.checkDigit && Gs1CheckDigit(QStringView(value).chopped(1)) != value.back())
        Refuse(what + QStringLiteral("的校验位错误，应为") +
               QString(Gs1CheckDigit(QStringView(value).chopped(1))));
    // Comes last because IsRealDate cuts out digit pairs by position without testing that they
    // exist.
    if (ai.date != Gs1DateKind::None && !IsRealDate(value, ai.date))
        Refuse(what + QStringLiteral("不是正确的日期") +
               (ai.date == Gs1DateKind::YymmddHhmm ? QStringLiteral("时间（yymmddhhmm）")
                                                   : QStringLiteral("（yymmdd）")));
}

}  // namespace tessarin::ormalind
