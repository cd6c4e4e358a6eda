#pragma once

#include <QtGlobal>

namespace tessarin::db {

// A reading of how far the account's tables have been written: two readings are equal only
// when nothing was written to them in between, by this connection or any other (they may
// differ when nothing was).
struct DataVersion {
    qint64 byOthers = 0;  // moves when another connection commits
    qint64 byThis = 0;    // moves with every row this connection writes
    bool operator==(const DataVersion&) const = default;
};

}  // namespace tessarin::db
