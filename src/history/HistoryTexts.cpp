/*
 * Turns stored history values into the text of the history grid, and a local day into the UTC text
 * that bounds the filter.
 */
#include "history/HistoryTexts.h"

#include <QDateTime>

namespace tessarin::history {

namespace {

const QString kStoredTime = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ");

struct WindowName {
    const char* form;
    const char16_t* title;
};

constexpr WindowName kWindows[] = {
    {"frmInventoryBarCode", u"条码录入"},
    {"frmInventoryBarCodeList", u"条码列表"},
    {"frmBarCodeHistory", u"条码历史"},
};

}  // namespace

QString LocalTime(const QString& changedAt) {
    QDateTime utc = QDateTime::fromString(changedAt, kStoredTime);
    if (!utc.isValid()) return changedAt;
    // The pattern's Z is plain text, so the parse took the digits as local time; this marks them
    // as UTC unshifted.
    utc.setTimeSpec(Qt::UTC);
    return utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString StartOfDayUtc(QDate day) {
    // At UTC+8, 2024-03-05 starts at 2024-03-04T16:00:00.000Z.
    return day.startOfDay().toUTC().toString(kStoredTime);
}

QString WindowTitle(const QString& stored) {
    for (const WindowName& w : kWindows)
        if (stored == QLatin1String(w.form)) return QString::fromUtf16(w.title);
    return stored;
}

QString OneLine(const QString& changes) {
    return QString(changes).replace(u'\n', QStringLiteral("；"));
}

}  // namespace tessarin::history
