// A typed or stored value quoted as a literal: the literal is one token of one statement and
// the database reads the value back exactly (as the connection sends it, in UTF-8).
#include "FuzzInput.h"
#include "SqliteScratch.h"
#include "db/StatementText.h"

using namespace tessarin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString value = fuzz::InputText(data, size);
    fuzz::Prepared query(QStringLiteral("SELECT ") + db::SqlLiteral(value) +
                         QStringLiteral(" AS v FROM t UNION ALL SELECT 'x'"));
    // SQLite ends a statement's text at a NUL: the literal is then unterminated and refused.
    if (value.contains(QChar(0))) {
        FUZZ_REQUIRE(!query.statement || query.tail.isEmpty(), "a NUL let '%s' through",
                     qPrintable(value));
        return 0;
    }
    FUZZ_REQUIRE(query.statement, "the literal of '%s' does not prepare: %s", qPrintable(value),
                 sqlite3_errmsg(fuzz::ScratchDatabase()));
    FUZZ_REQUIRE(query.tail.isEmpty(), "the literal of '%s' leaves '%s'", qPrintable(value),
                 query.tail.constData());
    fuzz::Prepared read(QStringLiteral("SELECT ") + db::SqlLiteral(value));
    FUZZ_REQUIRE(sqlite3_step(read.statement) == SQLITE_ROW, "no row for '%s'", qPrintable(value));
    const QString back =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read.statement, 0)),
                          sqlite3_column_bytes(read.statement, 0));
    FUZZ_REQUIRE(back == QString::fromUtf8(value.toUtf8()), "'%s' reads back as '%s'",
                 qPrintable(value), qPrintable(back));
    return 0;
}
