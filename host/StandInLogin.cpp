/*
 * Plays the host's login over the HalvicSystem tables. Construction checks the date, the account
 * and the user, so an existing object stands for a login that was accepted. Function rights then
 * go through RequestRight, which records each one taken both as a UA_Task row and in taken_; the
 * destructor uses that list to remove the rows still held. RecordRights turns the user's record
 * limits into a list ready for an SQL IN clause, and the New methods create lookup services that
 * work on this login or its connection.
 */
#include "host/StandInLogin.h"

#include <QDateTime>

#include "core/ComponentError.h"
#include "db/Connection.h"
#include "db/StatementText.h"
#include "host/StandInLookups.h"
#include "host/StandInReferenceSelector.h"

namespace tessarin::host {

namespace {
const QString kSource = QStringLiteral("Host");
}  // namespace

// Borrows the connection, which the caller has to keep open until after the destructor has given
// the rights back.
StandInLogin::StandInLogin(db::Connection& connection, const QString& userId, QDate loginDate,
                           const QString& installDir, const QString& accountId)
    : StandInLogin(nullptr, &connection, userId, loginDate, installDir, accountId) {}

// Takes the connection over; it closes with the login.
StandInLogin::StandInLogin(std::unique_ptr<db::Connection> connection, const QString& userId,
                           QDate loginDate, const QString& installDir, const QString& accountId)
    : StandInLogin(std::move(connection), nullptr, userId, loginDate, installDir, accountId) {}

// Depends on the members' declaration order: owned_ is filled first, connection_ then points to
// the borrowed or the owned connection, and account_ is loaded through it. Moving account_ above
// connection_ in the class would read an unset pointer.
StandInLogin::StandInLogin(std::unique_ptr<db::Connection> owned, db::Connection* borrowed,
                           const QString& userId, QDate loginDate, const QString& installDir,
                           const QString& accountId)
    : owned_(std::move(owned)),
      connection_(borrowed ? borrowed : owned_.get()),
      userId_(userId),
      account_(LoadAccount(*connection_, userId, loginDate, installDir, accountId)) {}

// Runs before the members are destroyed, so an owned connection is still there for the deletes.
// Each round shortens taken_, either in RequestRight or in the catch block, which is what ends the
// loop.
StandInLogin::~StandInLogin() {
    while (!taken_.isEmpty()) {
        try {
            RequestRight(taken_.last(), kRightGiveBack);
        } catch (const ComponentError&) {
            // The connection is gone: the task rows stay behind as the host's would after a
            // crash; nothing else can be done while the login ends.
            taken_.removeLast();
        }
    }
}

// Static because it runs while the object is still being built. It throws on the first check that
// fails, in the order date, account, user.
StandInAccount StandInLogin::LoadAccount(db::Connection& c, const QString& userId, QDate loginDate,
                                         const QString& installDir, const QString& accountId) {
    if (!loginDate.isValid()) throw ComponentError(kSource, QStringLiteral("登录日期不正确"));
    {
        auto account =
            c.Query(QStringLiteral("SELECT cAcc_Id FROM HalvicSystem.Qm_Account WHERE cAcc_Id = ?"),
                    {accountId});
        if (account->Eof())
            throw ComponentError(kSource, QStringLiteral("账套'%1'不存在").arg(accountId));
    }
    auto user = c.Query(
        QStringLiteral("SELECT cUser_Name FROM HalvicSystem.UA_User WHERE cUser_Id = ?"), {userId});
    if (user->Eof()) throw ComponentError(kSource, QStringLiteral("用户'%1'不存在").arg(userId));
    QString name = user->Field(QStringLiteral("cUser_Name")).toString().trimmed();
    // A user without a name is shown by the id, so UserName is not blank for a user with an id.
    if (name.isEmpty()) name = userId;
    return StandInAccount(accountId, loginDate, name, installDir);
}

// The left join returns the user's row even when no right matches, with cAuth_Id null. The code is
// tested in the ON part for that reason: in WHERE it would drop an administrator who has no row
// for it. The first parameter is the code, as its mark comes first in the text.
bool StandInLogin::HasRight(const QString& authCode) {
    auto rs = connection_->Query(
        QStringLiteral("SELECT u.bAdmin AS bAdmin, r.cAuth_Id AS cAuth_Id "
                       "FROM HalvicSystem.UA_User u LEFT JOIN HalvicSystem.UA_Right r "
                       "ON r.cUser_Id = u.cUser_Id AND r.cAuth_Id = ? WHERE u.cUser_Id = ?"),
        {authCode, userId_});
    // An unknown user has no rights.
    if (rs->Eof()) return false;
    return rs->Field(QStringLiteral("bAdmin")).toInt() == 1 ||
           !rs->Field(QStringLiteral("cAuth_Id")).isNull();
}

bool StandInLogin::RequestRight(const QString& authCode, int mode) {
    switch (mode) {
        case kRightAsk:
            return HasRight(authCode);
        case kRightTake:
            if (!HasRight(authCode)) return false;
            // The row is written before the code joins taken_. If the insert throws, the list
            // holds nothing that would have to be given back.
            connection_->Execute(
                QStringLiteral("INSERT INTO HalvicSystem.UA_Task (cUser_Id, cAuth_Id, cAcc_Id, "
                               "dStart) VALUES (?, ?, ?, ?)"),
                {userId_, authCode, account_.AccountId(),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
            taken_ << authCode;
            return true;
        case kRightGiveBack:
            if (taken_.contains(authCode)) {
                connection_->Execute(
                    QStringLiteral("DELETE FROM HalvicSystem.UA_Task WHERE cUser_Id = ? AND "
                                   "cAuth_Id = ? AND cAcc_Id = ?"),
                    {userId_, authCode, account_.AccountId()});
                // The delete matches all of the user's rows for this code and account, so all
                // entries go as well: after two takes of one code, a single give-back clears both.
                // If the delete throws, the entry stays and the destructor tries again.
                taken_.removeAll(authCode);
            }
            // Giving back a right that was not taken is no error and touches no row.
            return true;
        default:
            throw ComponentError(kSource, QStringLiteral("权限请求方式'%1'不正确").arg(mode));
    }
}

// The kind is compared trimmed and in lower case, so " Inventory" is accepted. An unknown kind
// throws, because an empty result would be read as no restriction.
QString StandInLogin::RecordRights(const QString& objectKind, const QString& reserved,
                                   const QString& access) {
    const QString kind = objectKind.trimmed().toLower();
    if (kind != u"inventory" && kind != u"warehouse")
        throw ComponentError(kSource, QStringLiteral("不支持的数据权限类型'%1'").arg(objectKind));
    QStringList values;
    auto rs =
        connection_->Query(QStringLiteral("SELECT cValue FROM HalvicSystem.UA_RecordRight "
                                          "WHERE cUser_Id = ? AND cObjectKind = ? ORDER BY cValue"),
                           {userId_, kind});
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString value = rs->Field(QStringLiteral("cValue")).toString().trimmed();
        if (kind == u"inventory") {
            // Stock iids are numbers; anything else would change the query it enters.
            bool isNumber = false;
            const qlonglong iid = value.toLongLong(&isNumber);
            if (!isNumber)
                throw ComponentError(
                    kSource, QStringLiteral("存货数据权限中的'%1'不是有效的存货标识").arg(value));
            // Writing the parsed number back gives one spelling per id: "0012" becomes "12", which
            // is what StandInInventoryCo::Load compares with. A blank value does not parse and has
            // thrown above.
            values << QString::number(iid);
        } else {
            // Warehouse codes are text, so each is turned into an SQL literal before it joins the
            // list.
            values << db::SqlLiteral(value);
        }
    }
    return values.join(u',');
}

// Gets the whole login, as it needs the record rights and the login date besides the connection.
std::unique_ptr<InventoryCo> StandInLogin::NewInventoryCo() {
    return std::make_unique<StandInInventoryCo>(*this);
}
// Starts without a login; its Query throws until it has been given one.
std::unique_ptr<InventoryClassCo> StandInLogin::NewInventoryClassCo() {
    return std::make_unique<StandInInventoryClassCo>();
}
std::unique_ptr<WarehouseCo> StandInLogin::NewWarehouseCo() {
    return std::make_unique<StandInWarehouseCo>(*connection_);
}
std::unique_ptr<VendorCo> StandInLogin::NewVendorCo() {
    return std::make_unique<StandInVendorCo>(*connection_);
}
std::unique_ptr<PositionCo> StandInLogin::NewPositionCo() {
    return std::make_unique<StandInPositionCo>(*connection_);
}
std::unique_ptr<ReferenceSelector> StandInLogin::NewReferenceSelector() {
    return std::make_unique<StandInReferenceSelector>(*connection_);
}

}  // namespace tessarin::host
