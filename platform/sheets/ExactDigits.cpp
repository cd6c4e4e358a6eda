#include <QRegularExpression>

#include "sheets/SheetReader.h"

namespace tessarin::sheets {

namespace {
constexpr int kSpreadsheetDigits = 15;
}

QString ExactDigits(const QString& numberText) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*\\+?([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]+))?\\s*$"));
    const QRegularExpressionMatch m = number.match(numberText);
    if (!m.hasMatch() || (m.capturedLength(1) == 0 && m.capturedLength(2) == 0)) return {};
    // The digits as one string with the point moved by the exponent.
    QString digits = m.captured(1) + m.captured(2);
    bool ok = true;
    const qint64 exponent = m.capturedLength(3) ? m.captured(3).toLongLong(&ok) : 0;
    if (!ok || exponent > 64 || exponent < -64) return {};
    qint64 point = m.capturedLength(1) + exponent;
    if (point < 0) return {};
    while (digits.size() < point) digits += u'0';
    // Whole: every digit after the point is a zero.
    for (qsizetype i = point; i < digits.size(); ++i)
        if (digits[i] != u'0') return {};
    QString whole = digits.left(point);
    qsizetype first = 0;
    while (first < whole.size() - 1 && whole[first] == u'0') ++first;
    whole = whole.mid(first);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    // A spreadsheet keeps 15 digits of a number: the digits of a longer one after them are
    // zeros whatever was typed, so such a number cannot be known exactly, however its
    // trailing zeros look.
    const qsizetype writtenDigits = m.capturedLength(1) + m.capturedLength(2);
    if (whole.size() > kSpreadsheetDigits || writtenDigits > 17) return {};
    return whole;
}

}  // namespace tessarin::sheets
