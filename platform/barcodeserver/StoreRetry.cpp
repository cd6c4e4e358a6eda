#include "barcodeserver/StoreRetry.h"

#include <QDeadlineTimer>

namespace tessarin::ormalind {

namespace {
constexpr int kUniqueAttempts = 50;
// A store that went on from what it read before reads afresh when it runs again.
constexpr int kStaleAttempts = 3;
constexpr qint64 kLockPatienceMs = 5 * 60 * 1000;
}  // namespace

void TransactionWithRetry(db::Connection& connection, const std::function<void()>& work) {
    const bool nested = connection.InTransaction();
    const QDeadlineTimer patience(kLockPatienceMs);
    // Each kind counts its own failures: waiting for a lock does not use up the runs that a
    // stale read may take.
    int duplicates = 0;
    int staleReads = 0;
    for (;;) {
        try {
            connection.Transaction(work);
            return;
        } catch (const ComponentError& e) {
            if (nested) throw;
            const bool again = (e.Kind() == ErrorKind::Unique && ++duplicates < kUniqueAttempts) ||
                               (e.Kind() == ErrorKind::Locked && !patience.hasExpired()) ||
                               (e.Kind() == ErrorKind::Stale && ++staleReads < kStaleAttempts);
            if (!again) throw;
        }
    }
}

}  // namespace tessarin::ormalind
