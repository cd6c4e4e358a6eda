#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tessarin::db {

// A list of tables that statements handed in from outside may read, as a window or the host's
// pick lists name it. On PostgreSQL each list is read under a role of its own, made for each
// account database by the administrator (ServerAdministrator::CreateAccount), that may SELECT
// exactly these tables (granted by the migrations) and is a member of no other role. A new
// list, or a table added to one, needs a migration that grants it.
struct HandedInReader {
    QString key;  // the end of the role's name: lower-case letters
    QStringList tables;
};

const std::vector<HandedInReader>& HandedInReaders();

// The reader of exactly these tables (in any order and case), or null.
const HandedInReader* ReaderOf(const QStringList& tables);

// The reader's role on the server for an account database: "<database>_reads_<key>". Raises
// ComponentError when the name would not fit a role name.
QString ReaderRole(const QString& database, const HandedInReader& reader);

// The statements that grant each reader's tables to its role, run by the owner of the
// account's tables in its database; each refuses with a Chinese message when a role is missing.
QStringList ReaderGrantStatements();

}  // namespace tessarin::db
