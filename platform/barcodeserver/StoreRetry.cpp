#include "barcodeserver/StoreRetry.h"

namespace tessarin::ormalind {

namespace {
constexpr int kAttempts = 50;
}

void TransactionWithRetry(db::Connection& connection, const std::function<void()>& work) {
    const bool nested = connection.InTransaction();
    for (int attempt = 1;; ++attempt) {
        try {
            connection.Transaction(work);
            return;
        } catch (const ComponentError& e) {
            if (nested || !db::IsUniqueViolation(e) || attempt >= kAttempts) throw;
        }
    }
}

}  // namespace tessarin::ormalind
