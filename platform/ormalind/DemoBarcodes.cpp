/*
 * Fills an account with demo rules, their assignments and a given number of barcodes. The
 * reference data is read once into lookup lists; the rules take their segment lengths from those
 * lists, and the assignments write back into each stock item which rule and assignment it uses.
 * The barcodes are then made in batches from a running number n, which alone picks the stock item,
 * vendor, warehouse, date and flags, so equal reference data leads to equal values. Serial numbers
 * taken per group are counted along the way, because a full group pushes a barcode to another day.
 */
#include "ormalind/DemoBarcodes.h"

#include <QDate>
#include <unordered_map>
#include <vector>

#include "db/Connection.h"
#include "ormalind/BarCodeRows.h"
#include "ormalind/BatchStore.h"
#include "ormalind/Composition.h"
#include "ormalind/Refusal.h"
#include "ormalind/Rows.h"
#include "ormalind/RuleManager.h"
#include "ormalind/SegmentText.h"
#include "ormalind/SerialNumbers.h"

namespace tessarin::ormalind {

namespace {

// Barcodes per transaction: 12001 barcodes are written as 5000, 5000 and 2001.
constexpr int kBatch = 5000;
constexpr int kDaysSpread = 720;  // at least; a larger account spreads over more days
constexpr int kBarcodesPerDay = 2000;
constexpr int kMostDays = 8000;  // back to 2002: a two-digit year still reads this century
// Fixed, so the dates do not depend on the day of the run. The stock query in ReadLookups repeats
// this date as text; the two must change together.
const QDate kDemoToday(2024, 6, 15);

struct Stock {
    QString code, name, std, classCode, className, unit;
    QString price;
    int shelfLife = 0;
    // Empty after reading; CreateAssignments sets this and assignmentId, and the barcode loop
    // relies on both.
    QString ruleId;
    QString assignmentId;
};

struct Lookups {
    std::vector<Stock> stock;  // in use, under barcode management
    QStringList classes;
    QStringList vendors;
    QStringList warehouses;
    // Runs parallel to warehouses: the same index gives a warehouse and its positions, which may
    // be an empty list.
    std::vector<QStringList> positionsOf;  // per warehouse
    std::vector<QStringList> freeValues;   // lists 1 .. 10
};

QStringList Column(db::Connection& c, const QString& sql) {
    QStringList values;
    for (auto rs = c.Query(sql); !rs->Eof(); rs->MoveNext()) values << TextOf(rs->Value(0));
    return values;
}

// The lower bound of 1 keeps an empty list from giving a segment length of 0, which the item check
// refuses.
int LongestOf(const QStringList& values, int atLeast = 1) {
    int longest = atLeast;
    for (const QString& v : values) longest = std::max(longest, static_cast<int>(v.size()));
    return longest;
}

Lookups ReadLookups(db::Connection& c) {
    Lookups l;
    for (auto rs = c.Query(QStringLiteral(
             "SELECT Inventory.cInvCode, Inventory.cInvName, Inventory.cInvStd, "
             "Inventory.cInvCCode,"
             " InventoryClass.cInvCName, Inventory.cComunitCode, Inventory.iInvRCost,"
             " Inventory.iMassDate FROM Inventory LEFT JOIN InventoryClass"
             " ON InventoryClass.cInvCCode = Inventory.cInvCCode"
             " WHERE Inventory.bBarCode = 1 AND (Inventory.dEDate IS NULL OR Inventory.dEDate = ''"
             " OR Inventory.dEDate > '2024-06-15') ORDER BY Inventory.cInvCode"));
         !rs->Eof(); rs->MoveNext()) {
        Stock s;
        s.code = TextOf(rs->Value(0));
        s.name = TextOf(rs->Value(1));
        s.std = TextOf(rs->Value(2));
        s.classCode = TextOf(rs->Value(3));
        s.className = TextOf(rs->Value(4));
        s.unit = TextOf(rs->Value(5));
        s.price = PriceText(rs->Value(6));
        // A missing shelf life reads as 0; DemoData replaces it.
        s.shelfLife = rs->Value(7).toInt();
        l.stock.push_back(s);
    }
    // Later code takes n modulo the sizes of the stock, vendor and warehouse lists, so an empty
    // one must be refused before that.
    if (l.stock.empty()) Refuse(QStringLiteral("没有可以生成演示条码的存货"));
    l.classes =
        Column(c, QStringLiteral("SELECT DISTINCT cInvCCode FROM Inventory WHERE bBarCode = 1"
                                 " AND cInvCCode IS NOT NULL ORDER BY cInvCCode"));
    l.vendors = Column(c, QStringLiteral("SELECT cVenCode FROM Vendor ORDER BY cVenCode"));
    l.warehouses = Column(c, QStringLiteral("SELECT cWhCode FROM Warehouse ORDER BY cWhCode"));
    if (l.vendors.isEmpty() || l.warehouses.isEmpty())
        Refuse(QStringLiteral("演示条码需要供应商和仓库"));
    for (const QString& wh : l.warehouses) {
        QStringList positions;
        for (auto rs = c.Query(QStringLiteral("SELECT cPosCode FROM Position WHERE cWhCode = ?"
                                              " ORDER BY cPosCode"),
                               {wh});
             !rs->Eof(); rs->MoveNext())
            positions << TextOf(rs->Value(0));
        l.positionsOf.push_back(positions);
    }
    for (int k = 1; k <= 10; ++k) {
        QStringList values;
        for (auto rs = c.Query(QStringLiteral("SELECT cValue FROM UserDefine WHERE cID = ?"
                                              " ORDER BY cValue"),
                               {QString::number(k)});
             !rs->Eof(); rs->MoveNext())
            values << TextOf(rs->Value(0));
        // Added even when empty, so that index k - 1 stays list k.
        l.freeValues.push_back(values);
    }
    return l;
}

// A plain description of a rule, whose lengths can still be changed before CreateRules turns it
// into a stored one.
struct DemoRule {
    QString id;
    QString name;
    QString type;
    std::vector<std::tuple<int, int, QString>> items;  // code, length, related value
};

// Rules of distinct total lengths, so that barcodes of two rules never share a text.
std::vector<DemoRule> DemoRules(const Lookups& l) {
    // Lengths come from the longest code in the account, so a stock code, vendor or value of the
    // first two lists fits its segment.
    QStringList codes;
    for (const Stock& s : l.stock) codes << s.code;
    const int stockLength = LongestOf(codes);
    const int vendorLength = LongestOf(l.vendors);
    const int colourLength = LongestOf(l.freeValues[0]);
    const int sizeLength = LongestOf(l.freeValues[1]);
    std::vector<DemoRule> rules = {
        {QStringLiteral("DM01"),
         QStringLiteral("存货日期流水码"),
         QStringLiteral("Code 128"),
         {{1, stockLength, {}}, {8, 8, QStringLiteral("yyyymmdd")}, {23, 5, {}}}},
        {QStringLiteral("DM02"),
         QStringLiteral("供应商批号流水码"),
         QStringLiteral("Code 128"),
         {{2, vendorLength, {}}, {5, 6, {}}, {23, 6, {}}}},
        {QStringLiteral("DM03"),
         QStringLiteral("EAN-13商品码"),
         QStringLiteral("EAN-13"),
         {{11, 3, QStringLiteral("690")},
          {8, 6, QStringLiteral("yymmdd")},
          {23, 3, {}},
          {25, 1, {}}}},
        {QStringLiteral("DM04"),
         QStringLiteral("自由项单价码"),
         QStringLiteral("自定义条码"),
         {{1, stockLength, {}},
          {13, colourLength, {}},
          {14, sizeLength, {}},
          {7, 8, QStringLiteral("2")},
          {10, 2, QStringLiteral("月数")},
          {9, 4, QStringLiteral("yymm")},
          {23, 4, {}}}},
        {QStringLiteral("DM05"),
         QStringLiteral("仓库货位码（未使用）"),
         QStringLiteral("Code 39"),
         {{3, LongestOf(l.warehouses), {}}, {4, 6, {}}, {6, 4, {}}, {23, 6, {}}}},
    };
    // Keep the lengths of the used rules apart by lengthening the serial segment of a rule of
    // free length; a rule of a fixed-length type keeps its length.
    const auto total = [](const DemoRule& rule) {
        int t = 0;
        for (const auto& item : rule.items) t += std::get<1>(item);
        return t;
    };
    std::vector<int> taken;
    // Fixed lengths are reserved first, whatever their place in the list, so the adjustable rules
    // give way to them: a DM02 with one-character vendors would total 13 and grows to 14.
    for (const DemoRule& rule : rules)
        if (rule.type == u"EAN-13") taken.push_back(total(rule));
    for (DemoRule& rule : rules) {
        if (rule.type == u"EAN-13") continue;
        // Works because each rule that gets here ends with its serial item. With stock codes of 6
        // and vendor codes of 7 characters, DM01 and DM02 both total 19; DM02 then gets a serial
        // of 7 digits and totals 20.
        while (std::find(taken.begin(), taken.end(), total(rule)) != taken.end())
            ++std::get<1>(rule.items.back());
        taken.push_back(total(rule));
    }
    return rules;
}

void CreateRules(RuleManager& manager, const Lookups& l) {
    for (const DemoRule& demo : DemoRules(l)) {
        auto rule = manager.NewRule();
        rule->ruleId = demo.id;
        rule->ruleName = demo.name;
        rule->barCodeType = demo.type;
        rule->remark = QStringLiteral("演示规则");
        for (const auto& [code, length, related] : demo.items) {
            auto item = rule->NewItem(code);
            item->length = length;
            item->relatedValue = related;
        }
        // Has to follow the items, since it sums their final lengths.
        rule->length = rule->itemsLength();
        manager.CreateRule(*rule);
    }
}

// Classes take the four used rules in turn; every ninth stock item has its own assignment to
// the next rule.
void CreateAssignments(RuleManager& manager, Lookups& l) {
    std::map<QString, std::pair<QString, QString>> byClass;  // class -> rule, assignment
    for (int k = 0; k < l.classes.size(); ++k) {
        ClassRuleAssignment a;
        // k modulo 4 gives DM01 to DM04 and then starts over, so DM05 is not assigned.
        a.ruleId = QStringLiteral("DM0%1").arg(k % 4 + 1);
        a.code = l.classes[k];
        manager.InsertAssignment(a);
        // The id is read after the insert, as nothing here sets it before.
        byClass[a.code] = {a.ruleId, a.id};
    }
    for (size_t i = 0; i < l.stock.size(); ++i) {
        Stock& s = l.stock[i];
        const auto found = byClass.find(s.classCode);
        const QString classRule =
            found == byClass.end() ? QStringLiteral("DM01") : found->second.first;
        // Items 4, 13, 22 and so on get their own assignment, and so does an item whose class has
        // none, as it would otherwise have no rule.
        if (i % 9 == 4 || found == byClass.end()) {
            ItemRuleAssignment a;
            // The last digit of the class rule moves on by one and wraps: DM02 leads to DM03, DM04
            // to DM01. An item without a known class starts from DM01 and gets DM02.
            a.ruleId = QStringLiteral("DM0%1").arg(classRule.right(1).toInt() % 4 + 1);
            a.code = s.code;
            manager.InsertAssignment(a);
            s.ruleId = a.ruleId;
            s.assignmentId = a.id;
        } else {
            s.ruleId = classRule;
            s.assignmentId = found->second.second;
        }
    }
}

// How many numbers the serial segments of the rule hold (1 without a serial).
qint64 SerialCapacity(const BarCodeRule& rule) {
    qint64 capacity = 1;
    for (const auto& item : rule.Items)
        if (item->sourceType == SourceCode::Serial)
            for (int d = 0; d < item->length; ++d) capacity *= 10;
    return capacity;
}

// The values of barcode n of a stock item.
BarCodeData DemoData(const Lookups& l, const Stock& s, qint64 n, const QDate& made) {
    BarCodeData d;
    d.cInvCode = s.code;
    d.cInvName = s.name;
    d.cInvStd = s.std;
    d.cInvCCode = s.classCode;
    d.cInvCName = s.className;
    d.cAssUnit = s.unit;
    d.dMDate = made.toString(Qt::ISODate);
    // The fallback of 365 days gives the shelf life and the expiry date derived from it a usable
    // value for stock without one.
    d.iMassDate = s.shelfLife > 0 ? s.shelfLife : 365;
    d.dVDate = made.addDays(d.iMassDate).toString(Qt::ISODate);
    d.cVenCode = l.vendors[n % l.vendors.size()];
    // Cutting the date to five digits leaves out the last digit of the day: 2024-06-12 gives
    // P24061, shared by the 10th to the 19th. The six characters fill the batch segment of DM02
    // exactly.
    d.cBatch = QStringLiteral("P") + made.toString(QStringLiteral("yyMMdd")).left(5);
    const int wh = static_cast<int>(n % l.warehouses.size());
    d.cWhCode = l.warehouses[wh];
    const QStringList& positions = l.positionsOf[wh];
    // Dividing by 7 first makes the position change more slowly than the warehouse, so the two do
    // not move in step.
    if (!positions.isEmpty()) d.cPostion = positions[(n / 7) % positions.size()];
    d.fUnitCost = s.price;
    // The first two lists are used for each barcode because DM04 has segments for them; the others
    // are filled for every third n. List k + 1 moves to its next value after k + 1 barcodes.
    for (int k = 0; k < 10; ++k)
        if (!l.freeValues[k].isEmpty() && (k < 2 || n % 3 == 0))
            d.cFree[k] = l.freeValues[k][(n / (k + 1)) % l.freeValues[k].size()];
    return d;
}

}  // namespace

HistoryActor DemoActor(QDate today) {
    return {QStringLiteral("演示"), today, QString(), QStringLiteral("演示账套")};
}

void CreateDemoBarcodes(db::Connection& connection, int barcodeCount,
                        const std::function<void(qint64 done, qint64 total)>& progress) {
    if (HasRow(connection, QStringLiteral("SELECT 1 FROM BarCodeRule WHERE ruleId = 'DM01'"), {}))
        Refuse(QStringLiteral("演示条码规则已经存在"));
    // Not const, as CreateAssignments stores the rule and assignment of each stock item in it.
    Lookups lookups = ReadLookups(connection);
    auto context = std::make_shared<ServiceContext>(connection, DataSourceTypes::Load(connection),
                                                    kDemoToday, DemoActor(kDemoToday));
    RuleManager manager(context);
    // The rules go in before the assignments that refer to them by id.
    connection.Transaction([&] {
        CreateRules(manager, lookups);
        CreateAssignments(manager, lookups);
    });

    // Starting from zero fits because the demo rules were just created and have no barcodes yet.
    std::unordered_map<QString, qint64> serials;  // rule and serial group -> serials taken
    std::unordered_map<QString, std::shared_ptr<BarCodeRule>> rules;  // by rule id
    BatchStore store(context);
    const qint64 total = barcodeCount;
    // Enough days that the serial numbers of a rule's day (three digits for some) go round every
    // barcode; the step between tries of a day must reach every one of them.
    int days = std::clamp<int>(int(total / kBarcodesPerDay) + 1, kDaysSpread, kMostDays);
    // 31 is prime, so its multiples reach all days unless the number of days is divisible by it.
    // 1486000 barcodes give 744 days, which is 24 times 31: the tries would visit just 24 of them,
    // so 745 is used.
    if (days % 31 == 0) ++days;
    qint64 done = 0;
    while (done < total) {
        const qint64 end = std::min(total, done + kBatch);
        std::vector<BatchBarCode> batch;
        std::vector<std::pair<size_t, QString>> used;  // place in the batch, voucher code
        for (qint64 n = done; n < end; ++n) {
            const Stock& stock = lookups.stock[n % lookups.stock.size()];
            auto& rule = rules[stock.ruleId];
            // Loaded on first use and kept through the reference into the map, so a rule is read
            // once for the whole run.
            if (!rule) rule = manager.LoadRule(stock.ruleId);
            const qint64 capacity = SerialCapacity(*rule);
            BatchBarCode b;
            b.assignmentId = stock.assignmentId;
            // A group whose serial numbers are used up moves to an earlier day.
            for (int shift = 0;; ++shift) {
                // After that many tries each day has been visited once, so there is no free group
                // left for this barcode.
                if (shift == days) Refuse(QStringLiteral("演示条码的流水号已经用完"));
                // Lies 3 to days + 2 days back. With 720 days, n = 1 starts at 7919 % 720 = 719,
                // so 722 days back; the next try gives 7950 % 720 = 30, so 33 days back.
                const QDate made = kDemoToday.addDays(-((n * 7919 + shift * 31) % days) - 3);
                // Composed anew for each try, since the date can change the segments and with them
                // the serial group.
                b.values = DemoData(lookups, stock, n, made);
                const auto parts = ComposeParts(b.values, *rule, nullptr);
                qint64& taken = serials[rule->ruleId + u'|' + SerialGroup(*rule, *parts)];
                // Leaves the count untouched and tries another day. A three-digit serial has
                // capacity 1000, so a group takes 999 barcodes at most.
                if (HasSerial(*rule) && taken + 1 >= capacity) continue;
                ++taken;
                // Two days after production, so at the latest one day before the demo's today.
                b.createDate = made.addDays(2).toString(Qt::ISODate);
                break;
            }
            b.abandoned = n % 17 == 3;
            // Must come before the push_back below: batch.size() is then the index this barcode is
            // about to get. For n = 5 the voucher is RK00000005.
            if (n % 23 == 5)
                used.emplace_back(batch.size(), QStringLiteral("RK%1").arg(n, 8, 10, QChar(u'0')));
            batch.push_back(std::move(b));
        }
        // Usage rows need the barcode text, which is known after storing; they look it up by
        // place, so the stored list must keep the order of the batch.
        connection.Transaction([&] {
            const auto stored = store.Store(batch);
            for (const auto& [place, voucher] : used)
                connection.Execute(QStringLiteral("INSERT INTO BarCodeUsage (cBarCode, cVouchType,"
                                                  " cVouchCode, dDate) VALUES (?, '01', ?, ?)"),
                                   {stored[place]->barCode, voucher, stored[place]->createDate});
        });
        // Moves on after the transaction, so the progress call counts stored barcodes. With a
        // count of 0 the loop is skipped and progress is not called.
        done = end;
        if (progress) progress(done, total);
    }
}

}  // namespace tessarin::ormalind
