#include "db/HandedInReaders.h"
#include "db/migrations/MigrationTables.h"

namespace tessarin::db::migrations {

namespace {

// The tables whose rows a barcode store keeps between its transactions (ormalind::StoreMemory):
// every write to one of them moves its row of ReferenceVersion in the writer's transaction.
const QStringList kReferenceTables = {
    QStringLiteral("RuleAssign"),      QStringLiteral("BarCodeRule"),
    QStringLiteral("BarCodeRuleItem"), QStringLiteral("Inventory"),
    QStringLiteral("InventoryClass"),  QStringLiteral("Vendor"),
    QStringLiteral("Warehouse"),       QStringLiteral("Position"),
    QStringLiteral("ComputationUnit"), QStringLiteral("UserDefine")};

QStringList ReferenceVersionTable() {
    QStringList rows;
    for (const QString& table : kReferenceTables) rows << QStringLiteral("('%1', 0)").arg(table);
    return {QStringLiteral("CREATE TABLE ReferenceVersion (cTable TEXT NOT NULL PRIMARY KEY,"
                           " iVersion BIGINT NOT NULL)"),
            QStringLiteral("INSERT INTO ReferenceVersion (cTable, iVersion) VALUES ") +
                rows.join(QStringLiteral(", "))};
}

// SQLite has one writer at a time: a row trigger per table and kind of write moves the version.
QStringList SqliteReferenceTriggers() {
    QStringList statements;
    for (const QString& table : kReferenceTables)
        for (const QString& event :
             {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")})
            statements << QStringLiteral(
                              "CREATE TRIGGER tr_%1_%2_version AFTER %2 ON %1 BEGIN"
                              " UPDATE ReferenceVersion SET iVersion = iVersion + 1"
                              " WHERE cTable = '%1'; END")
                              .arg(table, event);
    return statements;
}

// On PostgreSQL a write to a watched table first takes the account's reference lock
// exclusively and moves the version; a store begins by taking the same lock shared, held to its
// commit, and confirms there the version of what it kept (none: it only takes the lock), so
// that no write of the tables commits while it runs. A version that moved fails the store as a
// serialization failure: it runs again and reads afresh. The lock is an advisory lock of this
// database.
QStringList PostgresReferenceTriggers() {
    QStringList statements = {
        QStringLiteral(R"sql(CREATE FUNCTION tessarin_reference_written() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_advisory_xact_lock(7400291);
    UPDATE ReferenceVersion SET iVersion = iVersion + 1 WHERE cTable = TG_ARGV[0];
    RETURN NULL;
END
$$)sql"),
        QStringLiteral(
            R"sql(CREATE FUNCTION tessarin_confirm_references(expected BIGINT) RETURNS BIGINT
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    stored BIGINT;
BEGIN
    PERFORM pg_advisory_xact_lock_shared(7400291);
    -- A statement of a volatile function reads what was committed when it starts: after the lock.
    SELECT CAST(sum(iVersion) AS BIGINT) INTO stored FROM ReferenceVersion;
    IF expected IS NOT NULL AND stored IS DISTINCT FROM expected THEN
        RAISE EXCEPTION USING ERRCODE = 'serialization_failure',
            MESSAGE = '存货、规则或档案已经被其他用户修改，需要重新读取';
    END IF;
    RETURN stored;
END
$$)sql")};
    for (const QString& table : kReferenceTables)
        statements
            << QStringLiteral(
                   "CREATE TRIGGER tr_%1_version BEFORE INSERT OR UPDATE OR DELETE OR TRUNCATE"
                   " ON %1 FOR EACH STATEMENT EXECUTE FUNCTION"
                   " tessarin_reference_written('%1')")
                   .arg(table);
    return statements;
}

// The history of every barcode: rows are only ever added. The columns but the event's number
// are the same on both backends.
const QString kHistoryColumns = QStringLiteral(R"sql(
    cBarCode TEXT NOT NULL,
    cFormerBarCode TEXT NOT NULL,
    cInvCode TEXT NOT NULL,
    iAction INTEGER NOT NULL,
    cChanges TEXT NOT NULL,
    cUser TEXT NOT NULL,
    dLoginDate TEXT NOT NULL,
    cWorkstation TEXT NOT NULL,
    cWindow TEXT NOT NULL,
    dChanged TEXT NOT NULL,
    cPrevHash TEXT NOT NULL,
    cHash TEXT NOT NULL
))sql");

const QString kHistoryIndexes = QStringLiteral(
    "CREATE INDEX ix_BarCodeHistory_cBarCode ON BarCodeHistory (cBarCode, iEventId)");

const QString kHistoryRefusal = QStringLiteral("条码历史只能增加，不能修改或删除");

QStringList SqliteHistory() {
    return {QStringLiteral("CREATE TABLE BarCodeHistory (iEventId INTEGER PRIMARY KEY,") +
                kHistoryColumns,
            QStringLiteral("CREATE TRIGGER tr_BarCodeHistory_no_update BEFORE UPDATE ON"
                           " BarCodeHistory BEGIN SELECT RAISE(ABORT, '%1'); END")
                .arg(kHistoryRefusal),
            QStringLiteral("CREATE TRIGGER tr_BarCodeHistory_no_delete BEFORE DELETE ON"
                           " BarCodeHistory BEGIN SELECT RAISE(ABORT, '%1'); END")
                .arg(kHistoryRefusal)};
}

// On PostgreSQL the account's login keeps only INSERT and SELECT on the table, and a trigger
// refuses a change or removal to anyone granted them later; a later migration hands the table
// to a role of its own.
QStringList PostgresHistory() {
    return {
        QStringLiteral(
            "CREATE TABLE BarCodeHistory (iEventId BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY"
            " KEY,") +
            kHistoryColumns,
        QStringLiteral(R"sql(CREATE FUNCTION tessarin_history_refused() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = '%1';
END
$$)sql")
            .arg(kHistoryRefusal),
        QStringLiteral("CREATE TRIGGER tr_BarCodeHistory_refused BEFORE UPDATE OR DELETE ON"
                       " BarCodeHistory FOR EACH ROW EXECUTE FUNCTION tessarin_history_refused()"),
        QStringLiteral("CREATE TRIGGER tr_BarCodeHistory_no_truncate BEFORE TRUNCATE ON"
                       " BarCodeHistory FOR EACH STATEMENT EXECUTE FUNCTION"
                       " tessarin_history_refused()"),
        QStringLiteral("REVOKE ALL ON BarCodeHistory FROM PUBLIC"),
        QStringLiteral("REVOKE UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER ON BarCodeHistory"
                       " FROM CURRENT_USER"),
    };
}

// On PostgreSQL an event is appended by one function call: it takes the barcode's advisory lock,
// held to the commit, so that two writers never chain to the same event, and reads the
// barcode's last event after it (a statement of a volatile function reads what was committed
// when it starts). The time and the hash are the server's; `content` is the event's values as
// the hash covers them.
QString PostgresHistoryRecorder() {
    return QStringLiteral(R"sql(CREATE FUNCTION tessarin_record_history(bar_code TEXT,
    former_bar_code TEXT, stock_code TEXT, action INTEGER, changes TEXT, actor TEXT,
    login_date TEXT, workstation TEXT, from_window TEXT, content TEXT)
RETURNS VOID LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    previous TEXT;
    changed TEXT := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"');
BEGIN
    PERFORM pg_advisory_xact_lock(7400292, hashtext(bar_code));
    SELECT cHash INTO previous FROM BarCodeHistory WHERE cBarCode = bar_code
        ORDER BY iEventId DESC LIMIT 1;
    previous := coalesce(previous, '');
    INSERT INTO BarCodeHistory (cBarCode, cFormerBarCode, cInvCode, iAction, cChanges, cUser,
        dLoginDate, cWorkstation, cWindow, dChanged, cPrevHash, cHash)
    VALUES (bar_code, former_bar_code, stock_code, action, changes, actor, login_date,
        workstation, from_window, changed, previous,
        encode(sha256(convert_to(previous || chr(10) || content || chr(10) || changed, 'UTF8')),
            'hex'));
END
$$)sql");
}

// On PostgreSQL the history passes to a role of its own that nobody logs in as; the login keeps
// only SELECT and INSERT on it. The move is made by the function that the server's
// administrator gives the account (ServerAdministrator::CreateAccount), since only it may hand
// a table to another role.
QString PostgresHistoryOwner() {
    return QStringLiteral(R"sql(DO $$
BEGIN
    IF to_regprocedure('public.tessarin_keep_history()') IS NULL THEN
        RAISE EXCEPTION '账套数据库缺少条码历史的所有者角色：请管理员执行 tessarin-admin migrate --db 位置 --admin 管理员地址';
    END IF;
    PERFORM public.tessarin_keep_history();
END
$$)sql");
}

}  // namespace

// The account's tables: barcode rules and their assignment, the host's lookups and the stored
// barcodes. Dates are 'yyyy-mm-dd' text; flags are INTEGER 0/1.
const std::vector<Migration>& Account() {
    static const std::vector<Migration> list = {
        {SchemaPart::Account,
         1,
         QStringLiteral("lookups"),
         {
             QStringLiteral(R"sql(CREATE TABLE InventoryClass (
    cInvCCode TEXT NOT NULL PRIMARY KEY,
    cInvCName TEXT,
    iInvCGrade INTEGER,
    bInvCEnd INTEGER NOT NULL DEFAULT 1
))sql"),
             QStringLiteral(R"sql(CREATE TABLE ComputationGroup (
    cGroupCode TEXT NOT NULL PRIMARY KEY,
    cGroupName TEXT
))sql"),
             QStringLiteral(R"sql(CREATE TABLE ComputationUnit (
    cComunitCode TEXT NOT NULL PRIMARY KEY,
    cComUnitName TEXT,
    cGroupCode TEXT REFERENCES ComputationGroup (cGroupCode)
))sql"),
             QStringLiteral(R"sql(CREATE TABLE Inventory (
    iid INTEGER NOT NULL UNIQUE,
    cInvCode TEXT NOT NULL PRIMARY KEY,
    cInvAddCode TEXT,
    cInvName TEXT,
    cInvStd TEXT,
    cInvCCode TEXT REFERENCES InventoryClass (cInvCCode),
    iInvRCost DOUBLE PRECISION,
    cGroupCode TEXT,
    cComunitCode TEXT,
    cAssComUnitCode TEXT,
    bBarCode INTEGER NOT NULL DEFAULT 0,
    dEDate TEXT,
    iMassDate INTEGER
))sql"),
             QStringLiteral(R"sql(CREATE INDEX ix_Inventory_cInvName ON Inventory (cInvName))sql"),
             QStringLiteral(
                 R"sql(CREATE INDEX ix_Inventory_cInvCCode ON Inventory (cInvCCode))sql"),
             QStringLiteral(R"sql(CREATE TABLE Warehouse (
    cWhCode TEXT NOT NULL PRIMARY KEY,
    cWhName TEXT,
    bWhPos INTEGER NOT NULL DEFAULT 0
))sql"),
             QStringLiteral(R"sql(CREATE TABLE Vendor (
    cVenCode TEXT NOT NULL PRIMARY KEY,
    cVenName TEXT,
    cVenAbbName TEXT
))sql"),
             QStringLiteral(R"sql(CREATE TABLE Position (
    cPosCode TEXT NOT NULL PRIMARY KEY,
    cPosName TEXT,
    cWhCode TEXT REFERENCES Warehouse (cWhCode)
))sql"),
             QStringLiteral(R"sql(CREATE TABLE UserDefineSet (
    cID TEXT NOT NULL PRIMARY KEY,
    cCaption TEXT
))sql"),
             QStringLiteral(R"sql(CREATE TABLE UserDefine (
    cID TEXT NOT NULL,
    cValue TEXT NOT NULL,
    cAlias TEXT,
    cBarCode TEXT,
    PRIMARY KEY (cID, cValue)
))sql"),
             QStringLiteral(R"sql(CREATE INDEX ix_UserDefine_cID ON UserDefine (cID))sql"),
             QStringLiteral(R"sql(INSERT INTO UserDefineSet (cID, cCaption) VALUES
    ('1', '自由项1'), ('2', '自由项2'), ('3', '自由项3'), ('4', '自由项4'), ('5', '自由项5'),
    ('6', '自由项6'), ('7', '自由项7'), ('8', '自由项8'), ('9', '自由项9'), ('10', '自由项10'))sql"),
         }},
        {SchemaPart::Account,
         2,
         QStringLiteral("barcode_rules"),
         {
             QStringLiteral(R"sql(CREATE TABLE BarCodeType (
    cTypeName TEXT NOT NULL PRIMARY KEY,
    iLength INTEGER NOT NULL DEFAULT 0,
    iOrder INTEGER
))sql"),
             QStringLiteral(R"sql(INSERT INTO BarCodeType (cTypeName, iLength, iOrder) VALUES
    ('自定义条码', 0, 1), ('EAN-13', 13, 2), ('EAN-8', 8, 3), ('ITF-14', 14, 4),
    ('UPC-A', 12, 5), ('Code 128', 0, 6), ('Code 39', 0, 7))sql"),
             QStringLiteral(R"sql(CREATE TABLE DataSourceType (
    iType INTEGER NOT NULL PRIMARY KEY,
    cName TEXT NOT NULL
))sql"),
             QStringLiteral(R"sql(INSERT INTO DataSourceType (iType, cName) VALUES
    (1, '存货编码'), (2, '供应商'), (3, '仓库'), (4, '货位'), (5, '批号'), (6, '计量单位'),
    (7, '单价'), (8, '生产日期'), (9, '失效日期'), (10, '保质期'), (11, '固定值'),
    (12, '手工录入'), (13, '自由项1'), (14, '自由项2'), (15, '自由项3'), (16, '自由项4'),
    (17, '自由项5'), (18, '自由项6'), (19, '自由项7'), (20, '自由项8'), (21, '自由项9'),
    (22, '自由项10'), (23, '流水号'), (24, '未定义'))sql"),
             QStringLiteral(R"sql(CREATE TABLE BarCodeRule (
    ruleId TEXT NOT NULL PRIMARY KEY,
    ruleName TEXT NOT NULL,
    barCodeType TEXT,
    length INTEGER,
    remark TEXT
))sql"),
             QStringLiteral(R"sql(CREATE TABLE BarCodeRuleItem (
    ruleId TEXT NOT NULL REFERENCES BarCodeRule (ruleId),
    itemNo INTEGER NOT NULL,
    sourceType INTEGER,
    start INTEGER,
    length INTEGER,
    relatedValue TEXT,
    PRIMARY KEY (ruleId, itemNo)
))sql"),
             QStringLiteral(R"sql(CREATE TABLE RuleAssign (
    assignId TEXT NOT NULL PRIMARY KEY,
    ruleId TEXT NOT NULL REFERENCES BarCodeRule (ruleId),
    assignType INTEGER NOT NULL,
    invId TEXT UNIQUE,
    classId TEXT UNIQUE
))sql"),
             QStringLiteral(R"sql(CREATE INDEX ix_RuleAssign_ruleId ON RuleAssign (ruleId))sql"),
         }},
        {SchemaPart::Account,
         3,
         QStringLiteral("barcodes"),
         {
             QStringLiteral(R"sql(CREATE TABLE InventoryBarCodeSet (
    cBarCode TEXT NOT NULL PRIMARY KEY,
    cInvCode TEXT,
    cInvName TEXT,
    cInvCCode TEXT,
    cInvCName TEXT,
    cInvStd TEXT,
    cAssUnit TEXT,
    cBatch TEXT,
    dMDate TEXT,
    dVDate TEXT,
    iMassDate INTEGER,
    cVenCode TEXT,
    cWhCode TEXT,
    cPostion TEXT,
    fUnitCost DOUBLE PRECISION,
    cFree1 TEXT,
    cFree2 TEXT,
    cFree3 TEXT,
    cFree4 TEXT,
    cFree5 TEXT,
    cFree6 TEXT,
    cFree7 TEXT,
    cFree8 TEXT,
    cFree9 TEXT,
    cFree10 TEXT,
    dCreateDate TEXT,
    bAbandon INTEGER NOT NULL DEFAULT 0,
    cRuleId TEXT,
    cAssignId TEXT
))sql"),
             QStringLiteral(
                 R"sql(CREATE INDEX ix_InventoryBarCodeSet_cInvCode ON InventoryBarCodeSet (cInvCode))sql"),
             QStringLiteral(
                 R"sql(CREATE INDEX ix_InventoryBarCodeSet_cRuleId ON InventoryBarCodeSet (cRuleId))sql"),
             QStringLiteral(
                 R"sql(CREATE INDEX ix_InventoryBarCodeSet_cAssignId ON InventoryBarCodeSet (cAssignId))sql"),
             QStringLiteral(
                 R"sql(CREATE INDEX ix_InventoryBarCodeSet_dCreateDate ON InventoryBarCodeSet (dCreateDate))sql"),
             QStringLiteral(R"sql(CREATE TABLE BarCodeUsage (
    cBarCode TEXT NOT NULL,
    cVouchType TEXT,
    cVouchCode TEXT,
    dDate TEXT
))sql"),
             QStringLiteral(
                 R"sql(CREATE INDEX ix_BarCodeUsage_cBarCode ON BarCodeUsage (cBarCode))sql"),
         }},
        // The windows find a barcode by its text as shown (without the leading blanks of its
        // first segment), list positions of one warehouse and units of one unit group.
        {SchemaPart::Account,
         4,
         QStringLiteral("lookup_indexes"),
         {
             QStringLiteral(
                 R"sql(CREATE INDEX ix_InventoryBarCodeSet_trimmed ON InventoryBarCodeSet (trim(cBarCode)))sql"),
             QStringLiteral(R"sql(CREATE INDEX ix_Position_cWhCode ON Position (cWhCode))sql"),
             QStringLiteral(
                 R"sql(CREATE INDEX ix_ComputationUnit_cGroupCode ON ComputationUnit (cGroupCode))sql"),
         }},
        // Serial numbers come from one counter row per rule and group (the barcode's segments
        // other than its serial and check digits), filled from the barcodes stored so far; the
        // check digit becomes a data-source type.
        {SchemaPart::Account,
         5,
         QStringLiteral("serial_counters"),
         {
             QStringLiteral(R"sql(CREATE TABLE BarCodeSerial (
    cRuleId TEXT NOT NULL,
    cGroup TEXT NOT NULL,
    iLast BIGINT NOT NULL,
    PRIMARY KEY (cRuleId, cGroup)
))sql"),
             QStringLiteral(
                 R"sql(WITH RECURSIVE walk (cBarCode, cRuleId, itemNo, nextStart, cGroup, cSerial) AS (
    SELECT b.cBarCode, b.cRuleId, 0, 1, CAST('' AS TEXT), CAST('' AS TEXT)
    FROM InventoryBarCodeSet b
    WHERE EXISTS (SELECT 1 FROM BarCodeRuleItem s WHERE s.ruleId = b.cRuleId AND s.sourceType = 23)
    UNION ALL
    SELECT w.cBarCode, w.cRuleId, i.itemNo, w.nextStart + i.length,
        w.cGroup || CASE WHEN i.sourceType IN (23, 25) THEN ''
                         ELSE substr(w.cBarCode, w.nextStart, i.length) END,
        w.cSerial || CASE WHEN i.sourceType = 23 THEN substr(w.cBarCode, w.nextStart, i.length)
                          ELSE '' END
    FROM walk w JOIN BarCodeRuleItem i ON i.ruleId = w.cRuleId AND i.itemNo = w.itemNo + 1
)
INSERT INTO BarCodeSerial (cRuleId, cGroup, iLast)
SELECT w.cRuleId, w.cGroup, max(CAST(w.cSerial AS BIGINT)) FROM walk w
WHERE w.itemNo = (SELECT max(m.itemNo) FROM BarCodeRuleItem m WHERE m.ruleId = w.cRuleId)
    AND length(w.cBarCode) = w.nextStart - 1
    AND w.cSerial <> '' AND trim(w.cSerial, '0123456789') = ''
GROUP BY w.cRuleId, w.cGroup)sql"),
             QStringLiteral(
                 R"sql(INSERT INTO DataSourceType (iType, cName) VALUES (25, '校验位'))sql"),
         }},
        // Rule items of GS1 rules carry their application identifier; the GS1 barcode types
        // print the items as a GS1 element string. Items of other rules keep it empty.
        {SchemaPart::Account,
         6,
         QStringLiteral("gs1_application_identifiers"),
         {
             QStringLiteral(R"sql(ALTER TABLE BarCodeRuleItem ADD COLUMN applicationId TEXT)sql"),
             QStringLiteral(R"sql(INSERT INTO BarCodeType (cTypeName, iLength, iOrder) VALUES
    ('GS1-128', 0, 8), ('GS1 DataMatrix', 0, 9), ('GS1 QR', 0, 10))sql"),
         }},
        // Statements handed in from outside read under a role per list of tables, which may
        // read exactly those tables.
        {SchemaPart::Account, 7, QStringLiteral("handed_in_readers"), ReaderGrantStatements(),
         true},
        // What a barcode store keeps of rules, assignments, stock items and codes is checked
        // against a version per table that every write to it moves.
        {SchemaPart::Account, 8, QStringLiteral("reference_versions"), ReferenceVersionTable(),
         false, SqliteReferenceTriggers(), PostgresReferenceTriggers()},
        // On PostgreSQL a store may send the serial it expects its group's counter to give
        // with its row, in the same round trip; another serial fails it, to run again.
        {SchemaPart::Account,
         9,
         QStringLiteral("expected_serials"),
         {},
         false,
         {},
         {QStringLiteral(
             R"sql(CREATE FUNCTION tessarin_take_serial(rule TEXT, serialGroup TEXT, expected BIGINT)
RETURNS BIGINT LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    taken BIGINT;
BEGIN
    INSERT INTO BarCodeSerial (cRuleId, cGroup, iLast) VALUES (rule, serialGroup, 1)
        ON CONFLICT (cRuleId, cGroup) DO UPDATE SET iLast = BarCodeSerial.iLast + 1
        RETURNING iLast INTO taken;
    IF taken <> expected THEN
        RAISE EXCEPTION USING ERRCODE = 'serialization_failure',
            MESSAGE = '流水号已经被其他用户使用，需要重新读取';
    END IF;
    RETURN taken;
END
$$)sql")}},
        // Every create, edit, retire, reuse, delete, label print and pick of a barcode leaves
        // an event, chained per barcode by SHA-256; a barcode's events are read by its text and
        // the list of all events from the newest.
        {SchemaPart::Account,
         10,
         QStringLiteral("barcode_history"),
         {},
         false,
         SqliteHistory() + QStringList{kHistoryIndexes},
         QStringList{PostgresHistory().first(), kHistoryIndexes} + PostgresHistory().mid(1)},
        // Label templates that the users saved: a name and the definition of its page and
        // fields (JSON). The built-in templates are the program's own and are not stored.
        {SchemaPart::Account,
         11,
         QStringLiteral("label_templates"),
         {QStringLiteral(R"sql(CREATE TABLE LabelTemplate (
    cName TEXT NOT NULL PRIMARY KEY,
    cDefinition TEXT NOT NULL
))sql")}},
        // Nobody but the administrator can change, remove or alter the history on PostgreSQL:
        // it belongs to a role of its own, the login may only read and add events. A later
        // change of the table is the administrator's.
        {SchemaPart::Account, 12, QStringLiteral("history_owner"), {PostgresHistoryOwner()}, true},
        // On PostgreSQL an event is appended by one statement.
        {SchemaPart::Account,
         13,
         QStringLiteral("history_recorder"),
         {},
         false,
         {},
         {PostgresHistoryRecorder()}},
    };
    return list;
}

}  // namespace tessarin::db::migrations
