// A condition handed in by a window or the host: one it accepts stays inside its parentheses,
// so "... WHERE (condition) AND 0" is one statement that reads no row, whatever it names.
#include "FuzzInput.h"
#include "SqliteScratch.h"
#include "core/ComponentError.h"
#include "core/TextCheck.h"
#include "ormalind/ConditionText.h"

using namespace tessarin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString condition = fuzz::InputText(data, size);
    QString where;
    try {
        where = ormalind::WhereClause(condition);
    } catch (const ComponentError&) {
        return 0;
    }
    if (where.isEmpty()) {
        FUZZ_REQUIRE(condition.trimmed().isEmpty(), "'%s' gave no condition",
                     qPrintable(condition));
        return 0;
    }
    // A statement holding what no statement may carry (a NUL ends SQLite's reading early) is
    // refused before it reaches the database.
    if (!TextFault(where, TextLines::Multi).isEmpty()) return 0;
    fuzz::Prepared query(QStringLiteral("SELECT a FROM t") + where + QStringLiteral(" AND 0"));
    if (!query.statement) return 0;  // not valid SQL: the database refuses it
    FUZZ_REQUIRE(query.tail.trimmed().isEmpty(), "'%s' leaves '%s' after the statement",
                 qPrintable(condition), query.tail.constData());
    const int step = sqlite3_step(query.statement);
    FUZZ_REQUIRE(step != SQLITE_ROW, "'%s' reads a row outside its condition",
                 qPrintable(condition));
    return 0;
}
