#pragma once

#include <QString>
#include <memory>

namespace tessarin::db {
class Connection;
}

namespace tessarin::demo {

// Where the demo host keeps its embedded account when no location is given.
QString DefaultAccountFile();

// Opens the account at a location (an SQLite file or a PostgreSQL URL). A missing SQLite file
// is refused unless createWhenMissing (the default account on first run): then it is created
// with the demo account, showing progress; a half-made file is removed again when its
// creation fails, so that the next start tries afresh.
std::unique_ptr<db::Connection> OpenDemoAccount(const QString& location, bool createWhenMissing);

}  // namespace tessarin::demo
