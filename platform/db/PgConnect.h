#pragma once

#include <libpq-fe.h>

#include "db/Location.h"

namespace tessarin::db::pg {

// Opens a libpq connection to the location (UTF-8, named "tessarin", 5 s to connect unless
// the location says otherwise). The caller checks its status and finishes it.
PGconn* ConnectTo(const ServerLocation& location);

}  // namespace tessarin::db::pg
