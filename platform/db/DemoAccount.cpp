/*
 * Fills an empty account with a small made-up company: the lookup tables first, then the users and
 * the rights that go with them. CreateDemoReferenceData is the entry point and runs the Insert
 * helpers over one connection in two transactions. LeafClasses is the table from which both the
 * leaf classes and the stock items are built, and InsertItems hands back the iids that
 * InsertRecordRights later writes as rights. The values come from fixed tables and loop counters,
 * with nothing random or read from the clock, so a rerun on another empty account yields the same
 * rows.
 */
#include "db/DemoAccount.h"

#include <QStringList>
#include <vector>

#include "core/ComponentError.h"
#include "db/Connection.h"

namespace tessarin::db {

namespace {

// One class of the second level. items and specs run in parallel: the spec at an index belongs to
// the name at that index. Neither list may be empty, because InsertItems takes remainders by their
// sizes. LeafClasses fills the fields by position, so a new field needs a value at the same place
// in its rows.
struct LeafClass {
    const char* code;
    const char* name;
    QStringList items;
    QStringList specs;
    // group, unit and assUnit are codes written by InsertUnits, and both units belong to the
    // group: steel has group 02 with units 0201 and 0203.
    const char* group;
    const char* unit;
    const char* assUnit;
    int shelfLifeDays;  // the storage life a warehouse gives the class's items
};

struct Pair {
    const char* code;
    const char* name;
};

void InsertSystemData(Connection& c) {
    c.Execute(
        "INSERT INTO HalvicSystem.Qm_Account (cAcc_Id, cAcc_Name, cUnitName) VALUES (?, ?, ?)",
        {demo::kAccountId, QStringLiteral("演示账套"), demo::kCompanyName});
    const struct {
        QString id;
        const char* name;
        int admin;
    } users[] = {
        {demo::kUserDemo, "演示用户", 1},
        {demo::kUserViewer, "查询员", 0},
        {demo::kUserLimited, "一车间库管员", 0},
        {demo::kUserGuest, "访客", 0},
    };
    for (const auto& u : users)
        c.Execute(
            "INSERT INTO HalvicSystem.UA_User (cUser_Id, cUser_Name, bAdmin) VALUES (?, ?, ?)",
            {u.id, QString::fromUtf8(u.name), u.admin});

    const QStringList functions = {"ST050101", "ST050201", "ST050301"};
    const QStringList all = {"ST050101", "ST050102", "ST050201",
                             "ST050202", "ST050301", "ST050302"};
    auto grant = [&](const QString& user, const QStringList& rights) {
        for (const QString& r : rights)
            c.Execute("INSERT INTO HalvicSystem.UA_Right (cUser_Id, cAuth_Id) VALUES (?, ?)",
                      {user, r});
    };
    // There is no call for the guest user: having no UA_Right row is what leaves it without
    // rights. The limited user gets the full list here; its limits come from the rows of
    // InsertRecordRights.
    grant(demo::kUserDemo, all);
    grant(demo::kUserViewer, functions);
    grant(demo::kUserLimited, all);
}

void InsertRecordRights(Connection& c, const QStringList& inventoryIids) {
    // What the value means depends on the kind: an iid as decimal text for inventory, a cWhCode
    // for warehouse. The codes 01 and 03 below have to match rows of InsertWarehouses.
    auto allow = [&](const QString& kind, const QString& value) {
        c.Execute(
            "INSERT INTO HalvicSystem.UA_RecordRight (cUser_Id, cObjectKind, cValue) VALUES (?, ?, "
            "?)",
            {demo::kUserLimited, kind, value});
    };
    for (const QString& iid : inventoryIids) allow(QStringLiteral("inventory"), iid);
    for (const char* wh : {"01", "03"}) allow(QStringLiteral("warehouse"), QString::fromUtf8(wh));
}

void InsertUnits(Connection& c) {
    // Groups go in before the units that name them. A unit code starts with the code of its group,
    // so 0203 belongs to group 02.
    const Pair groups[] = {{"01", "数量组"}, {"02", "重量组"}, {"03", "长度组"}};
    for (const auto& g : groups)
        c.Execute("INSERT INTO ComputationGroup (cGroupCode, cGroupName) VALUES (?, ?)",
                  {g.code, QString::fromUtf8(g.name)});
    const struct {
        const char* code;
        const char* name;
        const char* group;
    } units[] = {
        {"0101", "个", "01"}, {"0102", "件", "01"},   {"0103", "台", "01"}, {"0104", "箱", "01"},
        {"0105", "套", "01"}, {"0201", "千克", "02"}, {"0202", "克", "02"}, {"0203", "吨", "02"},
        {"0301", "米", "03"}, {"0302", "毫米", "03"},
    };
    for (const auto& u : units)
        c.Execute(
            "INSERT INTO ComputationUnit (cComunitCode, cComUnitName, cGroupCode) VALUES (?, ?, ?)",
            {u.code, QString::fromUtf8(u.name), u.group});
}

const std::vector<LeafClass>& LeafClasses() {
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // order counts: InsertItems numbers the iids along it, so a class added in the middle shifts
    // the iids and costs of the items behind it.
    static const std::vector<LeafClass> classes = {
        {"0101",
         "钢材",
         {"圆钢", "方钢", "角钢", "槽钢", "冷轧钢板", "无缝钢管"},
         {"Q235 Φ10", "Q235 Φ16", "45# Φ20", "Q345 5#", "SPCC 1.5mm", "20# Φ32×3"},
         "02",
         "0201",
         "0203",
         1095},
        {"0102",
         "塑料件",
         {"塑料外壳", "尼龙垫圈", "塑料卡扣", "PVC管"},
         {"ABS 黑色", "PA66 M8", "POM 白色", "DN25"},
         "01",
         "0101",
         "0104",
         720},
        {"0103",
         "电子元件",
         {"贴片电阻", "电解电容", "整流二极管", "继电器", "电机驱动板"},
         {"0805 10kΩ", "470μF 25V", "1N4007", "24VDC 10A", "V2.1"},
         "01",
         "0101",
         "0104",
         1095},
        {"0104",
         "紧固件",
         {"六角螺栓", "六角螺母", "平垫片", "弹簧垫圈", "十字螺钉"},
         {"M8×30", "M8", "Φ8", "Φ10", "M4×12"},
         "01",
         "0101",
         "0104",
         1825},
        {"0201",
         "机加工件",
         {"法兰盘", "轴套", "直齿轮", "传动轴"},
         {"DN50", "Φ30×40", "m2 z32", "Φ25×300"},
         "01",
         "0102",
         "0104",
         1095},
        {"0202",
         "组装件",
         {"电机组件", "叶轮组件", "阀芯组件"},
         {"0.75kW", "Φ160", "DN40"},
         "01",
         "0105",
         "0104",
         730},
        {"0301",
         "水泵",
         {"单级离心泵", "潜水泵", "管道泵", "自吸泵"},
         {"IS50-32-125", "QDX1.5-17", "ISG40-125", "ZX50-12"},
         "01",
         "0103",
         "0104",
         1095},
        {"0302",
         "阀门",
         {"闸阀", "球阀", "截止阀", "止回阀"},
         {"Z41H-16C DN50", "Q41F-16P DN25", "J41H-16C DN40", "H44H-16C DN65"},
         "01",
         "0102",
         "0104",
         1095},
        {"0401",
         "纸箱",
         {"五层瓦楞纸箱", "三层瓦楞纸箱"},
         {"600×400×400", "400×300×300"},
         "01",
         "0102",
         "0104",
         365},
        {"0402",
         "托盘",
         {"木托盘", "塑料托盘"},
         {"1200×1000", "1200×800"},
         "01",
         "0102",
         "0104",
         1825},
    };
    return classes;
}

void InsertClasses(Connection& c) {
    const Pair top[] = {{"01", "原材料"}, {"02", "半成品"}, {"03", "产成品"}, {"04", "包装物"}};
    const QString sql =
        "INSERT INTO InventoryClass (cInvCCode, cInvCName, iInvCGrade, bInvCEnd) VALUES (?, ?, ?, "
        "?)";
    // Top classes are grade 1 and not an end class; the leaves that follow are grade 2 and an end
    // class. No column names the parent: a leaf belongs to the top class whose code is its first
    // two digits, so 0302 sits under 03.
    for (const auto& t : top) c.Execute(sql, {t.code, QString::fromUtf8(t.name), 1, 0});
    for (const LeafClass& leaf : LeafClasses())
        c.Execute(sql, {leaf.code, QString::fromUtf8(leaf.name), 2, 1});
}

// Thirty items per leaf class; some without barcode management, some discontinued before the
// demo login date, one discontinued on it, some with a later end date. Answers the iids of the
// items the restricted user may see.
QStringList InsertItems(Connection& c) {
    constexpr int kItemsPerClass = 30;
    const QString sql =
        "INSERT INTO Inventory (iid, cInvCode, cInvAddCode, cInvName, cInvStd, cInvCCode, "
        "iInvRCost, "
        "cGroupCode, cComunitCode, cAssComUnitCode, bBarCode, dEDate, iMassDate) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    QStringList restrictedIids;
    // Counts per top class, not per leaf, because an item code carries only the top code. Class
    // 0101 takes 010001 to 010030 and class 0102 goes on at 010031; a count per leaf would give
    // both the same codes.
    QMap<QString, int> serialOfTop;
    // Runs on across the classes, so ten classes of thirty items get the iids 1 to 300.
    int iid = 0;
    for (const LeafClass& leaf : LeafClasses()) {
        const QString classCode = QString::fromUtf8(leaf.code);
        const QString topCode = classCode.left(2);
        for (int j = 1; j <= kItemsPerClass; ++j) {
            ++iid;
            const int serial = ++serialOfTop[topCode];
            const QString code = topCode + QStringLiteral("%1").arg(serial, 4, 10, QChar(u'0'));
            // Goes through the names in rounds, with variant counting the rounds. For the six
            // steel names, j = 8 gives pick 1 and variant 2, hence 方钢（2型）; the first round has no
            // suffix. This keeps the names distinct within a class.
            const int pick = (j - 1) % leaf.items.size();
            const int variant = (j - 1) / leaf.items.size() + 1;
            const QString name =
                leaf.items[pick] +
                (variant > 1 ? QStringLiteral("（%1型）").arg(variant) : QString());
            // The spec follows the pick, so the variants of a name share it. The remainder matters
            // only for a class with fewer specs than names; the present lists are equally long.
            const QString std = leaf.specs[pick % leaf.specs.size()];
            QVariant endDate;
            // The first test that fits wins, so their order decides. Items 5, 16 and 27 of a class
            // ended before the login date, 17 ends on it, and 7 and 20 end in 2030. Item 20 is
            // also divisible by 10 but does not reach the last test, which leaves that one to 10
            // and 30. An item that meets no test keeps an invalid QVariant.
            if (j % 11 == 5)
                endDate = QStringLiteral("2023-06-30");
            else if (j == 17)
                endDate = demo::kLoginDate;
            else if (j % 13 == 7)
                endDate = QStringLiteral("2030-12-31");
            else if (j % 10 == 0)
                endDate = QString(QStringLiteral(""));
            // Items 7, 14, 21 and 28 of a class are without barcode management.
            const int barcodeManaged = j % 7 == 0 ? 0 : 1;
            // Spreads the costs between 10.25 and 237.50. The item with iid 31 is the first of the
            // second class: 31 % 23 is 8, so it costs 10 × 9 + 0.25 = 90.25.
            const double cost = 10.0 * (iid % 23 + 1) + 0.25 * j;
            c.Execute(sql, {iid, code, QStringLiteral("F%1").arg(code), name, std, classCode, cost,
                            leaf.group, leaf.unit, leaf.assUnit, barcodeManaged, endDate,
                            leaf.shelfLifeDays > 0 ? QVariant(leaf.shelfLifeDays) : QVariant()});
            // Steel and pumps, which are the iids 1 to 30 and 181 to 210. They are kept as text,
            // the form in which InsertRecordRights writes them.
            if (classCode == u"0101" || classCode == u"0301")
                restrictedIids << QString::number(iid);
        }
    }
    return restrictedIids;
}

void InsertWarehouses(Connection& c) {
    const struct {
        const char* code;
        const char* name;
        int positions;
    } warehouses[] = {
        {"01", "原材料仓", 6}, {"02", "半成品仓", 4}, {"03", "成品仓", 6},
        {"04", "包装物仓", 0}, {"05", "废品仓", 0},
    };
    for (const auto& w : warehouses) {
        const QString wh = QString::fromUtf8(w.code);
        // The flag is derived from the number of positions, so it agrees with the Position rows
        // written below. With 0 positions the inner loop does not run.
        c.Execute("INSERT INTO Warehouse (cWhCode, cWhName, bWhPos) VALUES (?, ?, ?)",
                  {wh, QString::fromUtf8(w.name), w.positions > 0 ? 1 : 0});
        for (int p = 1; p <= w.positions; ++p) {
            // Three shelves make an area. In warehouse 01, p = 5 gives area B and shelf 2, so the
            // code is 01B02; the four positions of warehouse 02 are 02A01 to 02A03 and 02B01.
            const QChar area = QChar(u'A' + (p - 1) / 3);
            const int shelf = (p - 1) % 3 + 1;
            c.Execute("INSERT INTO Position (cPosCode, cPosName, cWhCode) VALUES (?, ?, ?)",
                      {QStringLiteral("%1%2%3").arg(wh).arg(area).arg(shelf, 2, 10, QChar(u'0')),
                       QStringLiteral("%1%2区%3号货架")
                           .arg(QString::fromUtf8(w.name))
                           .arg(area)
                           .arg(shelf),
                       wh});
        }
    }
}

void InsertVendors(Connection& c) {
    const Pair vendors[] = {
        {"0001", "宝山钢铁股份有限公司"}, {"0002", "鞍钢股份有限公司"},
        {"0003", "宁波塑料制品有限公司"}, {"0004", "深圳华强电子有限公司"},
        {"0005", "温州标准件厂"},         {"0006", "上海机电配套有限公司"},
        {"0007", "杭州包装材料有限公司"}, {"0008", "苏州精工机械有限公司"},
        {"0009", "天津阀门制造有限公司"}, {"0010", "广州木业有限公司"},
    };
    for (const auto& v : vendors) {
        const QString name = QString::fromUtf8(v.name);
        QString abbr = name;
        // The longer ending has to go first because the shorter one is part of it; the other way
        // round, 股份 would be left in the abbreviation. A name with neither ending, as for vendor
        // 0005, is kept whole.
        abbr.remove(QStringLiteral("股份有限公司")).remove(QStringLiteral("有限公司"));
        c.Execute("INSERT INTO Vendor (cVenCode, cVenName, cVenAbbName) VALUES (?, ?, ?)",
                  {v.code, name, abbr});
    }
}

void InsertUserDefinedLists(Connection& c) {
    const struct {
        const char* caption;
        QStringList values;
    } lists[] = {
        {"颜色", {"红色", "蓝色", "黑色", "白色", "银灰色"}},
        {"尺寸", {"S", "M", "L", "XL"}},
        {"材质", {"碳钢", "不锈钢", "铸铁", "铜", "ABS"}},
        {"等级", {"一等品", "二等品", "合格品"}},
        {"产地", {"上海", "江苏", "浙江", "广东"}},
        {"包装方式", {"纸箱", "木箱", "托盘", "散装"}},
        {"批次类型", {"常规", "加急", "返修"}},
        {"客户", {"中石化", "中建三局", "万科集团"}},
        {"项目", {"一期工程", "二期工程", "技改项目"}},
        {"备注类别", {"出口", "内销", "样品"}},
    };
    int id = 0;
    for (const auto& list : lists) {
        // The place in the array decides the cID, 1 to 10, so moving a list gives it another one.
        // The UPDATE changes only rows that UserDefineSet already has: for a missing cID it does
        // nothing and reports no error.
        const QString cId = QString::number(++id);
        c.Execute("UPDATE UserDefineSet SET cCaption = ? WHERE cID = ?",
                  {QString::fromUtf8(list.caption), cId});
        // Starts again for each list, so bar codes repeat between lists and identify a value only
        // together with the cID. The second colour gets the alias 颜色2 and the bar code 02.
        int n = 0;
        for (const QString& value : list.values) {
            ++n;
            c.Execute(
                "INSERT INTO UserDefine (cID, cValue, cAlias, cBarCode) VALUES (?, ?, ?, ?)",
                {cId, value, QStringLiteral("%1%2").arg(QString::fromUtf8(list.caption)).arg(n),
                 QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'))});
        }
    }
}

}  // namespace

void CreateDemoReferenceData(Connection& connection) {
    auto existing = connection.Query(
        "SELECT cAcc_Id FROM HalvicSystem.Qm_Account WHERE cAcc_Id = ?", {demo::kAccountId});
    if (!existing->Eof())
        throw ComponentError(kDatabaseErrorSource,
                             QStringLiteral("账套'%1'的演示数据已经存在").arg(demo::kAccountId));
    // The result is let go here so that this read is not still open when the transactions start.
    existing.reset();
    // One transaction per file, so that each is one commit to one file (the account file runs
    // in WAL mode, where a transaction over both files would not be atomic as a whole). The
    // system's account row comes last: an account without it is not yet a demo account, and
    // a second run refuses it by its stock items.
    QStringList iids;
    connection.Transaction([&] {
        // Any stock item stops the run, not just a demo one, because InsertItems numbers from 1
        // whatever the table holds. The look belongs to the same transaction as the inserts.
        if (!connection.Query("SELECT cInvCode FROM Inventory LIMIT 1")->Eof())
            throw ComponentError(kDatabaseErrorSource,
                                 QStringLiteral("账套已经有存货数据，不能再创建演示数据"));
        InsertUnits(connection);
        InsertClasses(connection);
        iids = InsertItems(connection);
        InsertWarehouses(connection);
        InsertVendors(connection);
        InsertUserDefinedLists(connection);
    });
    // Needs the iids collected by the first transaction, so the two cannot change places.
    connection.Transaction([&] {
        InsertRecordRights(connection, iids);
        InsertSystemData(connection);
    });
}

}  // namespace tessarin::db
