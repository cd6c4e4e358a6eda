/*
 * Restores a grid's stored column widths and stores a new one whenever the grid reports a resize.
 * The grid needs its columns before the call, because the key contains the column count and stays
 * fixed from then on. Under each key lies a list of strings such as "3=1200", column before width.
 */
#include "frame/ColumnWidths.h"

#include <QSettings>

#include "common/host/AccountInfo.h"
#include "controls/Grid.h"

namespace tessarin {

namespace {
// One key per account, user, window, grid and column count (pick mode has a column more).
QString KeyOf(const controls::Grid& grid, const QString& windowName, const AccountInfo& account) {
    return QStringLiteral("V8.50/ColumnWidths/%1/%2/%3.%4.%5")
        .arg(account.AccountId(), account.UserName(), windowName, grid.Name)
        .arg(grid.Cols());
}

QSettings UserSettings() {
    return QSettings(QSettings::UserScope, QStringLiteral("Halvic"), QStringLiteral("WF"));
}
}  // namespace

void KeepColumnWidths(controls::Grid& grid, const QString& windowName, const AccountInfo& account) {
    const QString key = KeyOf(grid, windowName, account);
    {
        QSettings settings = UserSettings();
        const QStringList kept = settings.value(key).toStringList();
        for (const QString& entry : kept) {
            // An entry without "=" has no second part, so its toInt fails and the entry is
            // skipped.
            const QStringList pair = entry.split(u'=');
            bool colOk = false, widthOk = false;
            const int col = pair.value(0).toInt(&colOk);
            const int width = pair.value(1).toInt(&widthOk);
            if (colOk && widthOk && col >= 0 && col < grid.Cols() && width > 0 &&
                !grid.IsColHidden(col))
                grid.SetColWidth(col, width);
        }
    }
    grid.ColumnResized = [&grid, key](int col) {
        QSettings settings = UserSettings();
        QStringList kept = settings.value(key).toStringList();
        // The equals sign is part of the prefix, so resizing column 1 replaces "1=900" and leaves
        // "12=900" alone.
        const QString prefix = QString::number(col) + u'=';
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [&](const QString& e) { return e.startsWith(prefix); }),
                   kept.end());
        kept << prefix + QString::number(grid.ColWidth(col));
        settings.setValue(key, kept);
    };
}

}  // namespace tessarin
