#pragma once

#include <QtGlobal>
#include <functional>

#include "db/Connection.h"

namespace tessarin::ormalind {

// Runs work in one transaction. When another writer took the same unique key first (an id),
// the whole transaction runs again so that it sees that writer's row; when another writer held
// the lock longer than the connection waits, it waits again, for minutes rather than seconds,
// while the others make progress; when it went on from what an earlier transaction had read and
// somebody wrote since, it runs again, reading afresh. Inside a caller's transaction there is
// nothing to repeat and the failure goes on.
void TransactionWithRetry(db::Connection& connection, const std::function<void()>& work);

// Someone who waits with a store for another writer's lock: told how long the store has
// waited (answers false to give up), and when the wait is over.
struct LockWait {
    std::function<bool(qint64 waitedMs)> waiting;
    std::function<void()> ended;
};

class ServiceContext;

// The same on the context's connection. With someone waiting (the context's LockWait), the
// store waits in short steps, telling them after each, for two minutes at most; when they
// give up, it fails with "保存已取消".
void TransactionWithRetry(const ServiceContext& context, const std::function<void()>& work);

}  // namespace tessarin::ormalind
