/*
 * Holds label templates as data: the built-in ones, the columns a label can show, the limits a
 * template must keep, and a JSON text form. Measures are in millimetres and font sizes in points.
 * The enums pass through key tables that KeyOf uses for writing and ValueOf for reading, so
 * DefinitionText and TemplateOfDefinition stay each other's inverse for what they store. The name
 * and the built-in mark stay outside that text. Reading refuses malformed JSON and unknown keys,
 * while sizes and positions are judged by Check, which a caller runs separately.
 */
#include "labels/LabelTemplate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "core/Assert.h"

namespace tessarin::labels {

namespace {

constexpr double kA4Width = 210;
constexpr double kA4Height = 297;
constexpr double kSlack = 0.01;  // millimetres a layout may pass its edge by rounding
constexpr double kPointMm = 25.4 / 72;

// Pairs an enum value with its key in the JSON text. Definitions already written hold these keys,
// so renaming one makes them unreadable.
template <typename E>
struct Named {
    E value;
    const char* key;
};

constexpr Named<FieldKind> kFieldKinds[] = {{FieldKind::Symbol, "symbol"},
                                            {FieldKind::BarCodeText, "barcode"},
                                            {FieldKind::Gs1Text, "gs1"},
                                            {FieldKind::Column, "column"}};
constexpr Named<SymbolChoice> kSymbols[] = {{SymbolChoice::RuleSymbology, "rule"},
                                            {SymbolChoice::DataMatrix, "datamatrix"},
                                            {SymbolChoice::QrCode, "qr"}};
constexpr Named<Alignment> kAlignments[] = {
    {Alignment::Left, "left"}, {Alignment::Center, "center"}, {Alignment::Right, "right"}};
constexpr Named<PageKind> kPages[] = {{PageKind::Sheet, "sheet"}, {PageKind::Roll, "roll"}};

// A value missing from its table gives an empty key, which TemplateOfDefinition refuses; a new
// enum value therefore needs its table line.
template <typename E, size_t N>
QString KeyOf(const Named<E> (&names)[N], E value) {
    for (const auto& n : names)
        if (n.value == value) return QString::fromLatin1(n.key);
    return {};
}

// Matches the case exactly and leaves value untouched when the key is unknown.
template <typename E, size_t N>
bool ValueOf(const Named<E> (&names)[N], const QString& key, E& value) {
    for (const auto& n : names)
        if (key == QLatin1String(n.key)) {
            value = n.value;
            return true;
        }
    return false;
}

LabelField ColumnField(LabelColumn column, double x, double y, double w, double h, double points,
                       Alignment alignment = Alignment::Left, bool caption = false) {
    LabelField f = PlacedField(FieldKind::Column, x, y, w, h, points, alignment);
    f.column = column;
    f.caption = caption;
    return f;
}

// Rows, columns, margins and gaps keep their defaults, which Check does not look at for a roll.
LabelTemplate Roll(const QString& name, double width, double height,
                   std::vector<LabelField> fields) {
    LabelTemplate t;
    t.name = name;
    t.page.kind = PageKind::Roll;
    t.page.labelWidth = width;
    t.page.labelHeight = height;
    t.fields = std::move(fields);
    t.builtIn = true;
    return t;
}

}  // namespace

// The symbol, column and caption keep their defaults; ColumnField sets the last two on top. A
// symbol field passes 0 points, since Check asks no font size of it.
LabelField PlacedField(FieldKind kind, double x, double y, double w, double h, double points,
                       Alignment alignment) {
    LabelField f;
    f.kind = kind;
    f.x = x;
    f.y = y;
    f.width = w;
    f.height = h;
    f.fontPoints = points;
    f.alignment = alignment;
    return f;
}

QString FieldName(const LabelField& f) {
    switch (f.kind) {
        case FieldKind::Symbol:
            return QStringLiteral("条码符号");
        case FieldKind::BarCodeText:
            return QStringLiteral("条码文字");
        case FieldKind::Gs1Text:
            return QStringLiteral("GS1文字");
        case FieldKind::Column:
            return InfoOf(f.column).caption;
    }
    return {};
}

// Built on first use and kept, so the references that InfoOf returns stay valid. The key goes into
// a definition's text; the caption is what the user reads.
const std::vector<LabelColumnInfo>& LabelColumns() {
    static const std::vector<LabelColumnInfo> list = {
        {LabelColumn::StockCode, "stockCode", "存货编码", "cInvCode"},
        {LabelColumn::StockName, "stockName", "存货名称", "cInvName"},
        {LabelColumn::ModelAndSize, "model", "规格型号", "cInvStd"},
        {LabelColumn::Unit, "unit", "计量单位", "cAssUnit"},
        {LabelColumn::Batch, "batch", "批号", "cBatch"},
        {LabelColumn::ProductionDate, "productionDate", "生产日期", "dMDate"},
        {LabelColumn::ExpiryDate, "expiryDate", "失效日期", "dVDate"},
        {LabelColumn::UnitCost, "unitCost", "单价", "fUnitCost"},
        {LabelColumn::Warehouse, "warehouse", "仓库", "cWhCode"},
        {LabelColumn::Position, "position", "货位", "cPostion"},
        {LabelColumn::Vendor, "vendor", "供应商", "cVenCode"},
        {LabelColumn::CompanyName, "company", "公司名称", ""},
    };
    return list;
}

const LabelColumnInfo& InfoOf(LabelColumn column) {
    for (const auto& info : LabelColumns())
        if (info.column == column) return info;
    // A value outside the table falls back to the first line, the stock code, so that a reference
    // can be returned.
    return LabelColumns().front();
}

void LabelTemplate::Check() const {
    const QString named = QStringLiteral("标签模板“%1”").arg(name);
    Assert(!name.trimmed().isEmpty(), QStringLiteral("标签模板的名称不能为空"));
    Assert(page.labelWidth >= 10 && page.labelHeight >= 10 && page.labelWidth <= 300 &&
               page.labelHeight <= 300,
           named + QStringLiteral("的标签尺寸应在10到300毫米之间"));
    if (page.kind == PageKind::Sheet) {
        Assert(page.rows >= 1 && page.columns >= 1 && page.leftMargin >= 0 && page.topMargin >= 0 &&
                   page.columnGap >= 0 && page.rowGap >= 0,
               named + QStringLiteral("的行列数、边距或间距不正确"));
        // There is one gap fewer than labels in a row or column. The built-in sheet gives 3 × 70 =
        // 210 mm across and 0.5 + 8 × 37 = 296.5 mm down, so its width fills A4 exactly and the
        // slack absorbs rounding.
        Assert(page.leftMargin + page.columns * page.labelWidth +
                           (page.columns - 1) * page.columnGap <=
                       kA4Width + kSlack &&
                   page.topMargin + page.rows * page.labelHeight + (page.rows - 1) * page.rowGap <=
                       kA4Height + kSlack,
               named + QStringLiteral("的标签排列超出了A4纸张"));
    }
    for (const LabelField& f : fields) {
        // Edges may touch but not pass: on a 40 mm wide label a field at 2 may be up to 38 wide.
        // Overlapping fields are not refused.
        Assert(f.x >= 0 && f.y >= 0 && f.width > 0 && f.height > 0 &&
                   f.x + f.width <= page.labelWidth + kSlack &&
                   f.y + f.height <= page.labelHeight + kSlack,
               named + QStringLiteral("的字段“%1”超出了标签").arg(FieldName(f)));
        // The font must fit its box: 8 points are about 2.82 mm and pass in a height of 4, while
        // 12 points, 4.23 mm, are refused there. A symbol has no text size, so its 0 passes.
        if (f.kind != FieldKind::Symbol)
            Assert(f.fontPoints >= 3 && f.fontPoints * kPointMm <= f.height + kSlack,
                   named + QStringLiteral("的字段“%1”的字号与高度不符").arg(FieldName(f)));
    }
}

const std::vector<LabelTemplate>& BuiltInTemplates() {
    static const std::vector<LabelTemplate> list = [] {
        std::vector<LabelTemplate> t;
        LabelTemplate sheet;
        sheet.name = QStringLiteral("A4 3×8 (70×37毫米)");
        // Positional: after the size 70 by 37 come 8 rows and 3 columns, then the left and top
        // margins, 0 and 0.5, and no gaps.
        sheet.page = {PageKind::Sheet, 70, 37, 8, 3, 0, 0.5, 0, 0};
        // From the top: the symbol ends at 22, the GS1 text runs from 22.5 to 26.5, code and name
        // share the line from 27 to 31, and the company ends at 34.5 of 37.
        sheet.fields = {PlacedField(FieldKind::Symbol, 3, 3, 64, 19, 0),
                        PlacedField(FieldKind::Gs1Text, 3, 22.5, 64, 4, 8),
                        ColumnField(LabelColumn::StockCode, 3, 27, 24, 4, 8),
                        ColumnField(LabelColumn::StockName, 27, 27, 40, 4, 8),
                        ColumnField(LabelColumn::CompanyName, 3, 31, 64, 3.5, 7)};
        sheet.builtIn = true;
        t.push_back(sheet);
        t.push_back(Roll(QStringLiteral("卷标 40×30毫米"), 40, 30,
                         {PlacedField(FieldKind::Symbol, 2, 2, 36, 14, 0),
                          PlacedField(FieldKind::Gs1Text, 2, 16.5, 36, 3.5, 7),
                          ColumnField(LabelColumn::StockName, 2, 20.5, 36, 3.5, 7),
                          ColumnField(LabelColumn::StockCode, 2, 24.5, 36, 3.5, 7)}));
        t.push_back(
            Roll(QStringLiteral("卷标 50×30毫米"), 50, 30,
                 {PlacedField(FieldKind::Symbol, 2, 2, 46, 14, 0),
                  PlacedField(FieldKind::Gs1Text, 2, 16.5, 46, 3.5, 7),
                  ColumnField(LabelColumn::StockName, 2, 20.5, 46, 3.5, 7),
                  ColumnField(LabelColumn::Batch, 2, 24.5, 46, 3.5, 7, Alignment::Left, true)}));
        // Batch and expiry date share the line at 32: one spans 2 to 30 and aligns left, the other
        // 30 to 58 and aligns right, so their texts start from opposite edges.
        t.push_back(Roll(
            QStringLiteral("卷标 60×40毫米"), 60, 40,
            {ColumnField(LabelColumn::StockName, 2, 2, 56, 4.5, 9),
             PlacedField(FieldKind::Symbol, 2, 7.5, 56, 16, 0),
             PlacedField(FieldKind::Gs1Text, 2, 24, 56, 3.5, 7),
             ColumnField(LabelColumn::ModelAndSize, 2, 28, 56, 3.5, 7, Alignment::Left, true),
             ColumnField(LabelColumn::Batch, 2, 32, 28, 3.5, 7, Alignment::Left, true),
             ColumnField(LabelColumn::ExpiryDate, 30, 32, 28, 3.5, 7, Alignment::Right, true)}));
        // The symbol spans 3 to 65 across; the details stand right of it from 67 to 97, 5 mm
        // apart, the last ending at 38, above the warehouse line at 43.
        t.push_back(
            Roll(QStringLiteral("卷标 100×50毫米"), 100, 50,
                 {ColumnField(LabelColumn::CompanyName, 3, 2, 94, 5, 10, Alignment::Center),
                  ColumnField(LabelColumn::StockName, 3, 8, 94, 5, 11),
                  PlacedField(FieldKind::Symbol, 3, 14, 62, 22, 0),
                  PlacedField(FieldKind::Gs1Text, 3, 37, 62, 4, 8),
                  ColumnField(LabelColumn::StockCode, 67, 14, 30, 4, 8, Alignment::Left, true),
                  ColumnField(LabelColumn::ModelAndSize, 67, 19, 30, 4, 8, Alignment::Left, true),
                  ColumnField(LabelColumn::Batch, 67, 24, 30, 4, 8, Alignment::Left, true),
                  ColumnField(LabelColumn::ProductionDate, 67, 29, 30, 4, 8, Alignment::Left, true),
                  ColumnField(LabelColumn::ExpiryDate, 67, 34, 30, 4, 8, Alignment::Left, true),
                  ColumnField(LabelColumn::Warehouse, 3, 43, 94, 4, 8, Alignment::Left, true)}));
        return t;
    }();
    return list;
}

QString DefinitionText(const LabelTemplate& label) {
    QJsonObject page{{"kind", KeyOf(kPages, label.page.kind)},
                     {"width", label.page.labelWidth},
                     {"height", label.page.labelHeight},
                     {"rows", label.page.rows},
                     {"columns", label.page.columns},
                     {"leftMargin", label.page.leftMargin},
                     {"topMargin", label.page.topMargin},
                     {"columnGap", label.page.columnGap},
                     {"rowGap", label.page.rowGap}};
    QJsonArray fields;
    for (const LabelField& f : label.fields) {
        QJsonObject o{{"kind", KeyOf(kFieldKinds, f.kind)},
                      {"x", f.x},
                      {"y", f.y},
                      {"width", f.width},
                      {"height", f.height},
                      {"font", f.fontPoints},
                      {"align", KeyOf(kAlignments, f.alignment)}};
        // Symbol and column settings go in just for the kind that uses them, and the reader asks
        // for them under the same condition.
        if (f.kind == FieldKind::Symbol) o.insert("symbol", KeyOf(kSymbols, f.symbol));
        if (f.kind == FieldKind::Column) {
            o.insert("column", InfoOf(f.column).key);
            o.insert("caption", f.caption);
        }
        fields.append(o);
    }
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"page", page}, {"fields", fields}})
                                 .toJson(QJsonDocument::Compact));
}

LabelTemplate TemplateOfDefinition(const QString& name, const QString& definition) {
    const QString unreadable = QStringLiteral("标签模板“%1”的定义无法读取").arg(name);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(definition.toUtf8(), &error);
    // An array is valid JSON too, so the object test is needed besides the parse error.
    Assert(error.error == QJsonParseError::NoError && doc.isObject(), unreadable);
    LabelTemplate t;
    t.name = name;
    const QJsonObject page = doc.object().value("page").toObject();
    Assert(ValueOf(kPages, page.value("kind").toString(), t.page.kind), unreadable);
    // A missing or non-numeric size reads as 0, which Check refuses; missing rows and columns
    // become 1, the smallest count it accepts, and missing margins and gaps 0.
    t.page.labelWidth = page.value("width").toDouble();
    t.page.labelHeight = page.value("height").toDouble();
    t.page.rows = page.value("rows").toInt(1);
    t.page.columns = page.value("columns").toInt(1);
    t.page.leftMargin = page.value("leftMargin").toDouble();
    t.page.topMargin = page.value("topMargin").toDouble();
    t.page.columnGap = page.value("columnGap").toDouble();
    t.page.rowGap = page.value("rowGap").toDouble();
    // A missing list reads as empty and gives a template without fields; an entry that is not an
    // object becomes an empty one and fails at its kind.
    for (const QJsonValue& v : doc.object().value("fields").toArray()) {
        const QJsonObject o = v.toObject();
        LabelField f;
        Assert(ValueOf(kFieldKinds, o.value("kind").toString(), f.kind), unreadable);
        f.x = o.value("x").toDouble();
        f.y = o.value("y").toDouble();
        f.width = o.value("width").toDouble();
        f.height = o.value("height").toDouble();
        f.fontPoints = o.value("font").toDouble();
        Assert(ValueOf(kAlignments, o.value("align").toString(), f.alignment), unreadable);
        if (f.kind == FieldKind::Symbol)
            Assert(ValueOf(kSymbols, o.value("symbol").toString(), f.symbol), unreadable);
        if (f.kind == FieldKind::Column) {
            const QString key = o.value("column").toString();
            const auto& columns = LabelColumns();
            // The key is compared with the column table's, so a column dropped from there makes
            // older definitions that use it unreadable.
            const auto found = std::find_if(columns.begin(), columns.end(),
                                            [&](const LabelColumnInfo& c) { return c.key == key; });
            Assert(found != columns.end(), unreadable);
            f.column = found->column;
            f.caption = o.value("caption").toBool();
        }
        t.fields.push_back(f);
    }
    return t;
}

}  // namespace tessarin::labels
