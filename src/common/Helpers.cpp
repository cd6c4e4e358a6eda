#include "common/Helpers.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <limits>

#include "common/host/LoginSession.h"
#include "core/ComponentError.h"
#include "core/Twips.h"
#include "db/Connection.h"

namespace tessarin {

namespace {
// Answers false for null, non-numeric text, infinity and NaN. The out value counts only when the
// answer is true, since a failed conversion may have overwritten it.
bool ToDouble(const QVariant& value, double& out) {
    if (value.isNull() || !value.isValid()) return false;
    switch (value.typeId()) {
        case QMetaType::Bool:
            out = value.toBool() ? -1.0 : 0.0;  // the host's true is -1
            return true;
        case QMetaType::QString: {
            bool ok = false;
            out = value.toString().trimmed().toDouble(&ok);
            return ok && std::isfinite(out);
        }
        default: {
            bool ok = false;
            out = value.toDouble(&ok);
            return ok && std::isfinite(out);
        }
    }
}
}  // namespace

QString VarToStr(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return QString();
    switch (value.typeId()) {
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        case QMetaType::Double:
        case QMetaType::Float:
            // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads as 0.3.
            return QString::number(value.toDouble(), 'g', 15);
        default:
            return value.toString();
    }
}

double VarToDbl(const QVariant& value) {
    double d = 0;
    return ToDouble(value, d) ? d : 0.0;
}

std::int32_t VarToLng(const QVariant& value) {
    double d = 0;
    if (!ToDouble(value, d)) return 0;
    const double rounded = std::nearbyint(d);  // the default rounding mode: halves to even
    // The range is tested after rounding and before the cast, which would be undefined outside 32
    // bits. 2.5 gives 2 and 3.5 gives 4, but 2147483647.5 rounds up past the limit and gives 0.
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(rounded);
}

QString PadLeft(const QString& text, std::int16_t length, const QString& fill) {
    // The count is of fills, not characters: length 5 with "12" prepends the fill three times, so
    // a two-character fill yields eight characters.
    const int n = int(length) - int(text.size());
    if (n < std::numeric_limits<std::int16_t>::min() ||
        n > std::numeric_limits<std::int16_t>::max())
        RaiseError(QStringLiteral("溢出"));
    QString result = text;
    for (int i = 0; i < n; ++i) result.prepend(fill);
    return result;
}

int ReadToolbarStyleFrom(QSettings& settings) {
    const QVariant value = settings.value(kToolbarStyleKey);
    if (!value.isValid()) return 1;
    // The value is read into a 128-byte single-byte buffer: a longer one fails to read.
    const QByteArray bytes = value.toString().toLocal8Bit();
    // The extra byte is the terminator: 127 bytes still fit, 128 give the default 1.
    if (bytes.size() + 1 > 128) return 1;
    return bytes.startsWith('T') ? 1 : 2;
}

int ReadToolbarStyle() {
    QSettings settings(QSettings::UserScope, QStringLiteral("Halvic"), QStringLiteral("WF"));
    return ReadToolbarStyleFrom(settings);
}

QString GetCompanyName(LoginSession& login) {
    const QString accountId = login.AccountInfo().AccountId();
    auto rs = login.Connection().Query(
        QStringLiteral("SELECT * FROM HalvicSystem.Qm_Account WHERE cAcc_Id = ?"), {accountId});
    if (rs->Eof()) RaiseError(QStringLiteral("账套'%1'不存在").arg(accountId));
    const QVariant name = rs->Field(QStringLiteral("cUnitName"));
    if (name.isNull()) RaiseError(QStringLiteral("账套'%1'没有单位名称").arg(accountId));
    return name.toString();
}

std::int32_t PixelsToTwips(std::int32_t pixels) {
    // Multiplying in 64 bits keeps the product exact, so the range check sees the true value.
    const std::int64_t twips = std::int64_t(pixels) * twips::kPerPixel;
    if (twips < std::numeric_limits<std::int32_t>::min() ||
        twips > std::numeric_limits<std::int32_t>::max())
        RaiseError(QStringLiteral("溢出"));
    return static_cast<std::int32_t>(twips);
}

bool ShowsScrollBar(int minimum, int maximum) {
    // This range would pass the comparison below, so it is excluded first; 0..0 fails there by
    // itself.
    if (minimum == 0 && maximum == 100) return false;
    return maximum > minimum;
}

}  // namespace tessarin
