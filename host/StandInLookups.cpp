/*
 * Answers the component's lookups of stock items, item classes, warehouses, vendors and positions
 * from the account's tables. The services differ in how they report trouble: the inventory service
 * catches ComponentError and returns false with a message, while the others let it pass to the
 * caller. The Load methods clear the record first, so a miss leaves no values of an earlier
 * lookup. The inventory service must be initialised before Load, and it applies the user's record
 * rights to what it finds.
 */
#include "host/StandInLookups.h"

#include <QDate>

#include "core/ComponentError.h"
#include "db/Connection.h"
#include "host/StandInLogin.h"

namespace tessarin::host {

namespace {
const QString kSource = QStringLiteral("Host");

// A null column comes out as an empty string, and padding around stored codes is cut off so that
// they compare equal to plain ones.
QString Text(const db::Recordset& rs, const char* field) {
    return rs.Field(QString::fromLatin1(field)).toString().trimmed();
}
}  // namespace

// Expects a statement without a WHERE of its own. For the item classes, the condition "cInvCCode =
// '01'" gives "... FROM InventoryClass WHERE (cInvCCode = '01') ORDER BY cInvCCode". A condition
// of blanks adds no WHERE. The text goes in as it is, without quoting.
QString WithCondition(const QString& sql, const QString& condition, const QString& orderBy) {
    QString text = sql;
    if (!condition.trimmed().isEmpty()) text += QStringLiteral(" WHERE (") + condition + u')';
    if (!orderBy.isEmpty()) text += QStringLiteral(" ORDER BY ") + orderBy;
    return text;
}

// Checks that the given account exists in the database of the login. Both a missing account and a
// database error come back as false with a message.
bool StandInInventoryCo::Init(AccountInfo& account, QString& message) {
    try {
        auto rs = login_.Connection().Query(
            QStringLiteral("SELECT cAcc_Id FROM HalvicSystem.Qm_Account WHERE cAcc_Id = ?"),
            {account.AccountId()});
        if (rs->Eof()) {
            message = QStringLiteral("账套'%1'不存在").arg(account.AccountId());
            return false;
        }
    } catch (const ComponentError& e) {
        message = e.Description();
        return false;
    }
    // Set only after the account has been found; Load refuses to work until then.
    ready_ = true;
    message.clear();
    return true;
}

// Has three outcomes: false with a message for a failure, true with a filled record for a hit, and
// true with a blank record for an item that does not exist or that the user may not see. Callers
// have to look at the record's code or iid to tell the last two apart.
bool StandInInventoryCo::Load(const QString& code, InventoryRecord& record, QString& message,
                              int flag, const QString& extra) {
    record = InventoryRecord{};
    if (!ready_) {
        message = QStringLiteral("存货服务没有初始化");
        return false;
    }
    try {
        // Stays inside the try block because RecordRights throws on a stored value that is not a
        // number.
        const QString allowed =
            login_.RecordRights(QStringLiteral("inventory"), QString(), QStringLiteral("W"));
        auto rs = login_.Connection().Query(
            QStringLiteral(
                "SELECT i.iid AS iid, i.cInvCode AS cInvCode, i.cInvAddCode AS cInvAddCode, "
                "i.cInvName AS cInvName, i.cInvStd AS cInvStd, i.cInvCCode AS cInvCCode, "
                "c.cInvCName AS cInvCName, i.dEDate AS dEDate, i.cGroupCode AS cGroupCode, "
                "i.cComunitCode AS cComunitCode, u.cComUnitName AS cComUnitName, "
                "i.iMassDate AS iMassDate, i.iInvRCost AS iInvRCost, i.bBarCode AS bBarCode "
                "FROM Inventory i LEFT JOIN InventoryClass c ON c.cInvCCode = i.cInvCCode "
                "LEFT JOIN ComputationUnit u ON u.cComunitCode = i.cComunitCode "
                "WHERE i.cInvCode = ?"),
            {code});
        if (rs->Eof()) return true;
        const QString iid = Text(*rs, "iid");
        // An empty list means no restriction. Otherwise the list is split and whole entries are
        // compared: with "12,15" the iid "12" passes and "1" does not, though a plain text search
        // would find it.
        if (!allowed.isEmpty() && !allowed.split(u',').contains(iid)) return true;

        record.iid = iid;
        record.code = Text(*rs, "cInvCode");
        record.addCode = Text(*rs, "cInvAddCode");
        record.name = Text(*rs, "cInvName");
        record.std = Text(*rs, "cInvStd");
        record.classCode = Text(*rs, "cInvCCode");
        record.className = Text(*rs, "cInvCName");
        record.unitGroupCode = Text(*rs, "cGroupCode");
        record.unitCode = Text(*rs, "cComunitCode");
        record.unitName = Text(*rs, "cComUnitName");
        // A null number reads as 0 here and in the cost below, so no shelf life and a shelf life
        // of 0 days look alike.
        record.shelfLifeDays = rs->Field(QStringLiteral("iMassDate")).toInt();
        record.plannedCost = rs->Field(QStringLiteral("iInvRCost")).toDouble();
        record.barcodeManaged = rs->Field(QStringLiteral("bBarCode")).toInt() == 1;
        // Discontinued once its end date has come; a later end date still means in use.
        const QString endText = Text(*rs, "dEDate").left(10);
        const QDate end = QDate::fromString(endText, QStringLiteral("yyyy-MM-dd"));
        // Measured against the login date and not today's date. An item ending on the login day
        // itself already counts as discontinued.
        if (end.isValid() && end <= login_.AccountInfo().LoginDate())
            record.discontinuationDate = endText;
        message.clear();
        return true;
    } catch (const ComponentError& e) {
        // Clears fields filled before the error, so that a failure does not return half a record.
        record = InventoryRecord{};
        message = e.Description();
        return false;
    }
}

std::unique_ptr<db::Recordset> StandInInventoryClassCo::Query(const QString& condition) {
    if (!login_) throw ComponentError(kSource, QStringLiteral("存货分类服务没有初始化"));
    // The condition comes from the caller as SQL text, so the statement goes through QueryHandedIn
    // along with the name of the one table it reads.
    return login_->Connection().QueryHandedIn(
        WithCondition(QStringLiteral("SELECT cInvCCode, cInvCName FROM InventoryClass"), condition,
                      QStringLiteral("cInvCCode")),
        {QStringLiteral("InventoryClass")});
}

// Returns false for an unknown code. Database errors are not turned into false, so the caller can
// tell the two apart.
bool StandInWarehouseCo::Load(const QString& code, WarehouseRecord& record) {
    record = WarehouseRecord{};
    auto rs = connection_.Query(
        QStringLiteral("SELECT cWhCode, cWhName, bWhPos FROM Warehouse WHERE cWhCode = ?"), {code});
    if (rs->Eof()) return false;
    record.code = Text(*rs, "cWhCode");
    record.name = Text(*rs, "cWhName");
    // A null flag reads as 0 and means a warehouse without positions.
    record.hasPositions = rs->Field(QStringLiteral("bWhPos")).toInt() == 1;
    return true;
}

bool StandInVendorCo::Load(const QString& code, VendorRecord& record) {
    record = VendorRecord{};
    auto rs = connection_.Query(
        QStringLiteral("SELECT cVenCode, cVenName FROM Vendor WHERE cVenCode = ?"), {code});
    if (rs->Eof()) return false;
    record.code = Text(*rs, "cVenCode");
    record.name = Text(*rs, "cVenName");
    return true;
}

// Finds the position by its code alone and returns its warehouse code, so a caller that works
// within one warehouse has to compare that itself.
bool StandInPositionCo::Load(const QString& code, PositionRecord& record) {
    record = PositionRecord{};
    auto rs = connection_.Query(
        QStringLiteral("SELECT cPosCode, cPosName, cWhCode FROM Position WHERE cPosCode = ?"),
        {code});
    if (rs->Eof()) return false;
    record.code = Text(*rs, "cPosCode");
    record.name = Text(*rs, "cPosName");
    record.warehouseCode = Text(*rs, "cWhCode");
    return true;
}

}  // namespace tessarin::host
