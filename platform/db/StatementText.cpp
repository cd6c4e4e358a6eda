/*
 * Wraps text in apostrophes for SQL, so it's becomes 'it''s'.
 */
#include "db/StatementText.h"

namespace tessarin::db {

QString SqlLiteral(const QString& text) {
    QString doubled = text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

}  // namespace tessarin::db
