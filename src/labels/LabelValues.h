#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "labels/LabelTemplate.h"

namespace tessarin::db {
class Recordset;
}
namespace tessarin::ormalind {
class ServiceRoot;
class BarCodeRule;
class TextRows;
}  // namespace tessarin::ormalind

namespace tessarin::labels {

// What one label shows: the barcode, the type its symbol prints in (a rule's barcode type, or
// for a GS1 rule the type and its bracketed element string) and the texts of its columns.
struct LabelValues {
    QString barCode;
    QString printedType;
    std::array<QString, 12> columns;

    const QString& Column(LabelColumn column) const { return columns[size_t(column)]; }
    void SetColumn(LabelColumn column, const QString& text) { columns[size_t(column)] = text; }
};

// The labels of stored barcodes one at a time, what is held not growing with their number:
// those that satisfy a condition over the barcode list's columns (blank for all) in barcode
// order, or rows of a list as it shows them (its fields named as the list statement's).
class LabelRows {
public:
    LabelRows(ormalind::ServiceRoot& root, const QString& condition, QString companyName);
    // The rows of the list by their index (all rows when `chosen` is empty), in that order; the
    // list is read as its pages are, so a long one is never held whole.
    LabelRows(ormalind::ServiceRoot& root, std::shared_ptr<const ormalind::TextRows> list,
              std::vector<int> chosen, QString companyName);
    ~LabelRows();
    // The next label; false after the last.
    bool Next(LabelValues& values);
    // One label for a preview: of the account's first barcode, or made-up values of an EAN-13
    // barcode when the account has none.
    static LabelValues Sample(ormalind::ServiceRoot& root, QString companyName);

private:
    // Looks up once where the fields a label takes stand in the rows: the barcode, its rule,
    // then each label column's (-1 for the company name, which is no field).
    void FindFields(const std::function<int(const QString& field)>& indexOf);
    // Fills the values from a row's field by its index.
    void Fill(LabelValues& values, const std::function<QString(int index)>& valueAt);

    ormalind::ServiceRoot& root_;
    std::unique_ptr<db::Recordset> rows_;
    std::shared_ptr<const ormalind::TextRows> list_;
    std::vector<int> chosen_;
    int next_ = 0;
    std::vector<int> fieldIndexes_;
    QString company_;
    QHash<QString, std::shared_ptr<ormalind::BarCodeRule>> ruleOfId_;
};

}  // namespace tessarin::labels
