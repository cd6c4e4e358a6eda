/*
 * Opens the account database for the demo and brings its schema up to date. A server account or an
 * existing file is only opened and migrated; a new file is also filled with reference data and
 * barcodes while a progress dialog follows the work.
 */
#include "DemoAccountFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>

#include "core/ComponentError.h"
#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "db/Location.h"
#include "db/Schema.h"
#include "ormalind/DemoBarcodes.h"
#include "ormalind/DemoGs1Barcodes.h"

namespace tessarin::demo {

namespace {
constexpr int kDemoBarcodes = 5000;

void FillDemoAccount(db::Connection& connection) {
    QProgressDialog progress(QStringLiteral("正在创建演示账套……"), QString(), 0, kDemoBarcodes);
    progress.setWindowTitle(QStringLiteral("条码管理"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    // The filling blocks this thread, so the dialog gets its first chance to paint here, before
    // the migration starts. The null button text above leaves it without a cancel button.
    QApplication::processEvents();
    db::Migrate(connection);
    db::CreateDemoReferenceData(connection);
    ormalind::CreateDemoBarcodes(connection, kDemoBarcodes, [&](qint64 done, qint64 total) {
        progress.setMaximum(int(total));
        progress.setValue(int(done));
        QApplication::processEvents();
    });
    ormalind::CreateDemoGs1Barcodes(connection);
}
}  // namespace

QString DefaultAccountFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QStringLiteral("demo-account.sqlite"));
}

std::unique_ptr<db::Connection> OpenDemoAccount(const QString& location, bool createWhenMissing) {
    // Tested first, because the file checks below would take a URL for a path. createWhenMissing
    // has no effect here.
    if (db::IsServerLocation(location)) {
        auto connection = db::Connection::Open(location);
        db::Migrate(*connection);
        return connection;
    }
    if (!QFileInfo::exists(location) && !createWhenMissing)
        throw ComponentError(
            db::kDatabaseErrorSource,
            QStringLiteral("账套数据库'%1'不存在。请检查 --db 给出的位置；新的演示账套用 "
                           "tessarin-admin create-demo --db 位置 创建。")
                .arg(QDir::toNativeSeparators(location)));
    if (QFileInfo::exists(location)) {
        auto connection = db::Connection::Open(location);
        db::Migrate(*connection);
        return connection;
    }
    // SQLite creates a missing file but not its folder.
    QDir().mkpath(QFileInfo(location).absolutePath());
    try {
        auto connection = db::Connection::Open(location, db::OpenMode::CreateIfMissing);
        FillDemoAccount(*connection);
        return connection;
    } catch (...) {
        // Unwinding has already destroyed the connection by now, so neither file is still held
        // open by it when removed.
        QFile::remove(location);
        QFile::remove(db::SystemFileOf(location));
        throw;
    }
}

}  // namespace tessarin::demo
