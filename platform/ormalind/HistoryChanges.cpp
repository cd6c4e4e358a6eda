/*
 * Turns two states of one barcode into the lines a user reads in its history. The text itself is
 * compared first, then the values that are codes, then the values shown as stored. Changed codes
 * are collected before any name is looked up, so one statement serves them all. Differences in
 * leading or trailing blanks give no line. Both sets need their Data, which is read without a
 * check.
 */
#include "ormalind/HistoryChanges.h"

#include <QStringList>
#include <functional>

#include "db/Connection.h"
#include "ormalind/Rows.h"

namespace tessarin::ormalind {

namespace {

// A value that is a code of a lookup, shown by the name the lookup gives it.
struct NamedValue {
    int sourceType;  // its caption is the data-source type's name; 0 for the rule
    const char* table;
    const char* codeColumn;
    const char* nameColumn;
    std::function<QString(const BarCodeSet&)> code;
};

// Built once and not changed afterwards, so ChangedValues can keep pointers to the entries. The
// order here is the order of the lines.
const std::vector<NamedValue>& NamedValues() {
    static const std::vector<NamedValue> values = {
        {SourceCode::StockCode, "Inventory", "cInvCode", "cInvName",
         [](const BarCodeSet& s) { return s.Data->cInvCode; }},
        {0, "BarCodeRule", "ruleId", "ruleName", [](const BarCodeSet& s) { return s.ruleId; }},
        {SourceCode::Vendor, "Vendor", "cVenCode", "cVenName",
         [](const BarCodeSet& s) { return s.Data->cVenCode; }},
        {SourceCode::Warehouse, "Warehouse", "cWhCode", "cWhName",
         [](const BarCodeSet& s) { return s.Data->cWhCode; }},
        {SourceCode::Position, "Position", "cPosCode", "cPosName",
         [](const BarCodeSet& s) { return s.Data->cPostion; }},
        {SourceCode::Unit, "ComputationUnit", "cComunitCode", "cComUnitName",
         [](const BarCodeSet& s) { return s.Data->cAssUnit; }},
    };
    return values;
}

// Values shown as they are stored, by their data-source type (the free items follow).
constexpr int kPlainTypes[] = {SourceCode::Batch, SourceCode::UnitPrice, SourceCode::MadeDate,
                               SourceCode::ExpiryDate, SourceCode::ShelfLife};

// An empty or blank value gets a visible mark, so that a value added or removed does not leave one
// side of the arrow bare.
QString Shown(const QString& value) {
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("（空）") : trimmed;
}

QString Line(const QString& caption, const QString& before, const QString& after) {
    return caption + QStringLiteral("：") + Shown(before) + QStringLiteral(" → ") + Shown(after);
}

}  // namespace

QString ChangedValues(db::Connection& connection, const DataSourceTypes& types,
                      const BarCodeSet& before, const BarCodeSet& after) {
    QStringList lines;
    if (before.barCode.trimmed() != after.barCode.trimmed())
        lines << Line(QStringLiteral("条形码"), before.barCode, after.barCode);

    // The names of the codes that changed, read in one statement.
    QStringList names;
    QVariantList codes;
    std::vector<const NamedValue*> changed;
    for (const NamedValue& v : NamedValues()) {
        const QString old = v.code(before).trimmed(), now = v.code(after).trimmed();
        if (old == now) continue;
        changed.push_back(&v);
        // Old before new: the lookup below finds the pair of changed[i] at fields 2i and 2i+1, and
        // codes runs in step with the selected fields.
        for (const QString& code : {old, now}) {
            names << QStringLiteral("(SELECT %1 FROM %2 WHERE %3 = ?)")
                         .arg(QLatin1String(v.nameColumn), QLatin1String(v.table),
                              QLatin1String(v.codeColumn));
            codes << code;
        }
    }
    if (!changed.empty()) {
        // Without this guard an edit that changes no code would send a SELECT without fields. Each
        // subselect gives null when no row has the code. With stock item and warehouse changed,
        // fields 0 and 1 are the item names, 2 and 3 the warehouse names.
        auto rs = connection.Query(QStringLiteral("SELECT ") + names.join(u','), codes);
        for (size_t i = 0; i < changed.size(); ++i) {
            const auto nameOr = [&](int field) {
                const QString name = rs->Eof() ? QString() : TextOf(rs->Value(field)).trimmed();
                return name.isEmpty() ? codes[field].toString() : name;
            };
            const QString caption = changed[i]->sourceType == 0
                                        ? QStringLiteral("规则")
                                        : types.NameOf(changed[i]->sourceType);
            lines << Line(caption, nameOr(int(2 * i)), nameOr(int(2 * i + 1)));
        }
    }
    std::vector<int> plain(std::begin(kPlainTypes), std::end(kPlainTypes));
    for (int type = SourceCode::FirstFree; type <= SourceCode::LastFree; ++type)
        plain.push_back(type);
    for (int type : plain) {
        const QString old = before.Data->ValueOf(type), now = after.Data->ValueOf(type);
        // Compared trimmed like the codes, so padding alone is no change.
        if (old.trimmed() != now.trimmed()) lines << Line(types.NameOf(type), old, now);
    }
    return lines.join(u'\n');
}

}  // namespace tessarin::ormalind
