#pragma once

#include <QString>

namespace tessarin::db {

// A text as a quoted SQL string literal, every apostrophe doubled: the only form in which a
// typed or stored value may enter a statement's text.
QString SqlLiteral(const QString& text);

}  // namespace tessarin::db
