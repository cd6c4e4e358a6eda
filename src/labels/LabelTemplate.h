#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tessarin::labels {

// What a label is printed on: an A4 sheet of rows × columns of labels, or a roll of labels of
// one size fed through a label printer.
enum class PageKind { Sheet, Roll };

// What a field of a label shows.
enum class FieldKind {
    Symbol,       // the barcode's symbol
    BarCodeText,  // the barcode text as stored
    Gs1Text,      // "(01)…(17)…" of a GS1 rule's barcode; the barcode text for other rules
    Column        // a column of the barcode list, or the company name
};

// The symbol of a symbol field: the rule's own symbology, or a two-dimensional symbol instead.
enum class SymbolChoice { RuleSymbology, DataMatrix, QrCode };

enum class Alignment { Left, Center, Right };

// The columns of the barcode list a field can show, with the company name of the account.
enum class LabelColumn {
    StockCode,
    StockName,
    ModelAndSize,
    Unit,
    Batch,
    ProductionDate,
    ExpiryDate,
    UnitCost,
    Warehouse,
    Position,
    Vendor,
    CompanyName
};

struct LabelColumnInfo {
    LabelColumn column;
    QString key;      // stored in the template
    QString caption;  // as the barcode list captions it
    QString field;    // the list statement's field; empty for the company name
};
const std::vector<LabelColumnInfo>& LabelColumns();
const LabelColumnInfo& InfoOf(LabelColumn column);

// A field placed on the label, in millimetres from the label's top left corner.
struct LabelField {
    FieldKind kind = FieldKind::BarCodeText;
    LabelColumn column = LabelColumn::StockCode;  // for FieldKind::Column
    SymbolChoice symbol = SymbolChoice::RuleSymbology;
    double x = 0;
    double y = 0;
    double width = 10;
    double height = 4;
    double fontPoints = 8;
    Alignment alignment = Alignment::Left;
    bool caption = false;  // a column's text follows its caption ("批号：…")

    bool operator==(const LabelField&) const = default;
};

// A field of the kind placed in millimetres, its text at `points`.
LabelField PlacedField(FieldKind kind, double x, double y, double width, double height,
                       double points, Alignment alignment = Alignment::Center);

// What a field shows, as messages and the template window name it: "条码符号", "条码文字",
// "GS1文字" or the caption of its column.
QString FieldName(const LabelField& field);

struct LabelPage {
    PageKind kind = PageKind::Roll;
    double labelWidth = 50;  // millimetres
    double labelHeight = 30;
    int rows = 1;  // a sheet's labels
    int columns = 1;
    double leftMargin = 0;
    double topMargin = 0;
    double columnGap = 0;
    double rowGap = 0;

    int LabelsPerPage() const { return kind == PageKind::Sheet ? rows * columns : 1; }
    bool operator==(const LabelPage&) const = default;
};

struct LabelTemplate {
    QString name;
    LabelPage page;
    std::vector<LabelField> fields;
    bool builtIn = false;  // one of the templates the program brings; copied, never changed

    // Refuses a template that cannot print: no name, labels that do not fit the sheet, a
    // field outside its label or too small for its text.
    void Check() const;
    bool operator==(const LabelTemplate&) const = default;
};

// The templates the program brings for the common sizes: an A4 sheet of 3 × 8 labels of
// 70 × 37 mm and rolls of 40 × 30, 50 × 30, 60 × 40 and 100 × 50 mm. The first is the sheet.
const std::vector<LabelTemplate>& BuiltInTemplates();

// A template as the stored definition text (JSON) and back; a definition that cannot be read
// is refused naming the template.
QString DefinitionText(const LabelTemplate& label);
LabelTemplate TemplateOfDefinition(const QString& name, const QString& definition);

}  // namespace tessarin::labels
