#pragma once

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

}  // namespace tessarin::ormalind
