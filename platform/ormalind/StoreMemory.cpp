#include "ormalind/StoreMemory.h"

#include "db/Connection.h"

namespace tessarin::ormalind {

StoreMemory::StoreMemory(db::Connection& connection, const DataSourceTypes& types)
    : references(connection, types, [this](const QVariant& version) { Noted(version); }),
      connection_(connection) {}

const QString& StoreMemory::VersionColumn() {
    static const QString sql =
        QStringLiteral("(SELECT CAST(sum(iVersion) AS BIGINT) FROM ReferenceVersion)");
    return sql;
}

void StoreMemory::Open() {
    nested_ = connection_.InNestedTransaction();
    const bool server = connection_.GetBackend() == db::Backend::PostgreSQL;
    const QString confirm = QStringLiteral("SELECT tessarin_confirm_references(?)");
    if (server && !nested_) {
        // Goes out with the store's first statement; a version that moved fails the store.
        connection_.ExecuteLater(confirm, {version_ ? QVariant(*version_) : QVariant()},
                                 [this](const ComponentError&) { Forget(); });
        return;
    }
    // On SQLite, which holds the file's write lock, and inside a caller's transaction, whose
    // work may have written the tables itself, what is kept is compared here and read again
    // when it differs.
    const QVariant now =
        server ? connection_.Query(confirm, {QVariant()})->Value(0)
               : connection_.Query(QStringLiteral("SELECT ") + VersionColumn())->Value(0);
    if (version_ && now.toLongLong() != *version_) Forget();
    Noted(now);
}

void StoreMemory::Noted(const QVariant& version) {
    if (!version_ && !version.isNull()) version_ = version.toLongLong();
}

void StoreMemory::Close() {
    if (nested_) Forget();
    nested_ = false;
}

void StoreMemory::Forget() {
    targets.clear();
    references.Forget();
    version_.reset();
    serials_.clear();
}

namespace {
QString SerialKey(const QString& rule, const QString& group) {
    return rule + u'\x1f' + group;
}
}  // namespace

std::optional<qint64> StoreMemory::ExpectedSerial(const QString& rule, const QString& group) {
    if (nested_ || connection_.GetBackend() != db::Backend::PostgreSQL) return std::nullopt;
    const auto found = serials_.find(SerialKey(rule, group));
    if (found == serials_.end()) return std::nullopt;
    return ++found->second;
}

void StoreMemory::SerialTaken(const QString& rule, const QString& group, qint64 serial) {
    const QString key = SerialKey(rule, group);
    if (!nested_ && !moved_.count(key)) serials_[key] = serial;
}

void StoreMemory::ForgetSerial(const QString& rule, const QString& group) {
    serials_.erase(SerialKey(rule, group));
}

void StoreMemory::SerialMissed(const QString& rule, const QString& group) {
    const QString key = SerialKey(rule, group);
    serials_.erase(key);
    moved_.insert(key);
}

}  // namespace tessarin::ormalind
