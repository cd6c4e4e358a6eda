#include "ormalind/StoreRetry.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include "core/ComponentError.h"
#include "ormalind/ServiceContext.h"

namespace tessarin::ormalind {

namespace {
constexpr int kUniqueAttempts = 50;
// A lock held by another writer, a deadlock, and a store that went on from what another writer
// changed since all come as Locked: each runs again, reading afresh, as long as the patience
// lasts, however often other writers commit first.
constexpr qint64 kLockPatienceMs = 5 * 60 * 1000;
// With someone waiting: the steps of the wait, and how long it may last.
constexpr int kLockStepMs = 100;
constexpr qint64 kWatchedPatienceMs = 2 * 60 * 1000;

void Retrying(db::Connection& connection, const std::function<void()>& work, qint64 patienceMs,
              const std::function<void(qint64 waitedMs)>& afterLockStep) {
    const bool nested = connection.InTransaction();
    const QDeadlineTimer patience(patienceMs);
    QElapsedTimer waited;
    waited.start();
    int duplicates = 0;
    for (;;) {
        try {
            connection.Transaction(work);
            return;
        } catch (const ComponentError& e) {
            if (nested) throw;
            const bool again = (e.Kind() == ErrorKind::Unique && ++duplicates < kUniqueAttempts) ||
                               (e.Kind() == ErrorKind::Locked && !patience.hasExpired());
            if (!again) throw;
            if (e.Kind() == ErrorKind::Locked && afterLockStep) afterLockStep(waited.elapsed());
        }
    }
}
}  // namespace

void TransactionWithRetry(db::Connection& connection, const std::function<void()>& work) {
    Retrying(connection, work, kLockPatienceMs, {});
}

void TransactionWithRetry(const ServiceContext& context, const std::function<void()>& work) {
    const LockWait& watch = context.Wait();
    db::Connection& connection = context.Db();
    if (!watch.waiting || connection.InTransaction()) {
        TransactionWithRetry(connection, work);
        return;
    }
    // The connection's own wait blocks: it waits in short steps instead, and whoever waits
    // with the store hears of it between them.
    const int timeout = connection.LockTimeout();
    bool told = false;
    auto restore = [&] {
        if (told && watch.ended) watch.ended();
        connection.SetLockTimeout(timeout);
    };
    connection.SetLockTimeout(kLockStepMs);
    try {
        Retrying(connection, work, kWatchedPatienceMs, [&](qint64 waitedMs) {
            told = true;
            if (!watch.waiting(waitedMs))
                throw ComponentError(QStringLiteral("Error"),
                                     QStringLiteral("保存已取消：其他用户正在保存，等待被取消"));
        });
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

}  // namespace tessarin::ormalind
