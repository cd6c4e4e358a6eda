/*
 * Translates between a label field and the texts of its cells in an editing grid, in both
 * directions. CellText() and SetCell() use the same lists of choices, and the position of a text
 * in its list is the value stored in the field. CellChoices() offers those same lists, so a text
 * picked from them is one SetCell() accepts. CellEditable() tells which cells have a meaning for
 * the field's kind; CellText() leaves the others blank, apart from the font and the choices that
 * follow the same rule.
 */
#include "labelwindows/LabelFieldTexts.h"

#include "core/Assert.h"

namespace tessarin::labelwindows {

using labels::Alignment;
using labels::FieldKind;
using labels::LabelField;
using labels::SymbolChoice;

namespace {

struct ContentChoice {
    FieldKind kind;
    labels::LabelColumn column;
};

// The column of the first three entries is only a filler, as their kind does not use it.
// CellChoices() and SetCell() both build on this order, so an index into the names is also an
// index into this list.
std::vector<ContentChoice> Contents() {
    std::vector<ContentChoice> list = {{FieldKind::Symbol, labels::LabelColumn::StockCode},
                                       {FieldKind::BarCodeText, labels::LabelColumn::StockCode},
                                       {FieldKind::Gs1Text, labels::LabelColumn::StockCode}};
    for (const labels::LabelColumnInfo& info : labels::LabelColumns())
        list.push_back({FieldKind::Column, info.column});
    return list;
}

// Builds a throwaway field so that the name offered is exactly the one CellText() shows for such a
// field.
QString ContentName(const ContentChoice& choice) {
    LabelField f;
    f.kind = choice.kind;
    f.column = choice.column;
    return labels::FieldName(f);
}

// In the order of SymbolChoice, as the index is cast to and from the enum; reordering one without
// the other would change what a text means.
const QStringList kSymbols = {QStringLiteral("按规则"), QStringLiteral("DataMatrix"),
                              QStringLiteral("QR码")};
// In the order of Alignment, for the same reason.
const QStringList kAlignments = {QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")};
// "是" comes first, so index 0 stands for true.
const QStringList kYesNo = {QStringLiteral("是"), QStringLiteral("否")};

QString CellCaption(FieldCell cell) {
    // In the order of FieldCell, whose value is the index.
    static const QStringList captions = {
        QStringLiteral("内容"), QStringLiteral("符号"), QStringLiteral("左"),
        QStringLiteral("上"),   QStringLiteral("宽"),   QStringLiteral("高"),
        QStringLiteral("字号"), QStringLiteral("对齐"), QStringLiteral("标题")};
    return captions[int(cell)];
}

QString Number(double value) {
    // Six significant digits without trailing zeros: 12.5 shows as "12.5", 8 as "8" and 33.3333333
    // as "33.3333".
    return QString::number(value, 'g', 6);
}

// The match is exact and case-sensitive after trimming. The refusal lists the choices, so the user
// sees what would be accepted.
int IndexOrRefuse(const QStringList& choices, const QString& text, FieldCell cell) {
    const int index = choices.indexOf(text.trimmed());
    Assert(index >= 0, QStringLiteral("“%1”应为%2之一")
                           .arg(CellCaption(cell), choices.join(QStringLiteral("、"))));
    return index;
}

}  // namespace

QString CellText(const LabelField& field, FieldCell cell) {
    switch (cell) {
        case FieldCell::Content:
            return labels::FieldName(field);
        case FieldCell::Symbol:
            return field.kind == FieldKind::Symbol ? kSymbols[int(field.symbol)] : QString();
        case FieldCell::Left:
            return Number(field.x);
        case FieldCell::Top:
            return Number(field.y);
        case FieldCell::Width:
            return Number(field.width);
        case FieldCell::Height:
            return Number(field.height);
        case FieldCell::Font:
            return field.kind == FieldKind::Symbol ? QString() : Number(field.fontPoints);
        case FieldCell::Alignment:
            return kAlignments[int(field.alignment)];
        case FieldCell::Caption:
            return field.kind == FieldKind::Column ? kYesNo[field.caption ? 0 : 1] : QString();
    }
    return {};
}

QStringList CellChoices(FieldCell cell) {
    switch (cell) {
        case FieldCell::Content: {
            QStringList names;
            for (const ContentChoice& c : Contents()) names << ContentName(c);
            return names;
        }
        case FieldCell::Symbol:
            return kSymbols;
        case FieldCell::Alignment:
            return kAlignments;
        case FieldCell::Caption:
            return kYesNo;
        default:
            return {};
    }
}

bool CellEditable(const LabelField& field, FieldCell cell) {
    switch (cell) {
        case FieldCell::Symbol:
            return field.kind == FieldKind::Symbol;
        case FieldCell::Font:
            return field.kind != FieldKind::Symbol;
        case FieldCell::Caption:
            return field.kind == FieldKind::Column;
        default:
            return true;
    }
}

// The text is checked before anything is assigned, so a refused text leaves the field as it was.
void SetCell(LabelField& field, FieldCell cell, const QString& text) {
    switch (cell) {
        case FieldCell::Content: {
            const ContentChoice c =
                Contents()[size_t(IndexOrRefuse(CellChoices(cell), text, cell))];
            field.kind = c.kind;
            // Choosing a symbol or one of the two barcode texts also sets the column back to the
            // filler StockCode.
            field.column = c.column;
            return;
        }
        case FieldCell::Symbol:
            field.symbol = SymbolChoice(IndexOrRefuse(kSymbols, text, cell));
            return;
        case FieldCell::Alignment:
            field.alignment = Alignment(IndexOrRefuse(kAlignments, text, cell));
            return;
        case FieldCell::Caption:
            field.caption = IndexOrRefuse(kYesNo, text, cell) == 0;
            return;
        default:
            break;
    }
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    Assert(ok && value >= 0 && value <= 1000,
           QStringLiteral("“%1”应为0到1000之间的数，不是'%2'").arg(CellCaption(cell), text));
    // Indexed by FieldCell: Left is 2 and leads to `x`, Font is 6 and leads to `fontPoints`. The
    // two null slots belong to Content and Symbol, which have returned above, as have Alignment
    // and Caption, which would lie past the end.
    double* target[] = {nullptr,      nullptr,       &field.x,         &field.y,
                        &field.width, &field.height, &field.fontPoints};
    *target[int(cell)] = value;
}

}  // namespace tessarin::labelwindows
