#pragma once

#include <QString>

namespace tessarin::db {

// The project's statements mark values with '?'; PostgreSQL numbers them: $1, $2, ... A '?'
// inside a quoted literal, a quoted name or a comment is left as it is. Only the project's own
// statements with values pass through here, once per text (the prepared statement is kept).
QString NumberedPlaceholders(const QString& sql);

}  // namespace tessarin::db
