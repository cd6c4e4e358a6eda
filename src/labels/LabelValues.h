#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <memory>

#include "labels/LabelTemplate.h"

namespace tessarin::db {
class Recordset;
}
namespace tessarin::ormalind {
class ServiceRoot;
class BarCodeRule;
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

// The labels of the stored barcodes that satisfy a condition over the barcode list's columns
// (blank for all), in barcode order, read one at a time: what is held does not grow with the
// number of labels.
class LabelRows {
public:
    LabelRows(ormalind::ServiceRoot& root, const QString& condition, QString companyName);
    ~LabelRows();
    // The next label; false after the last.
    bool Next(LabelValues& values);

private:
    ormalind::ServiceRoot& root_;
    std::unique_ptr<db::Recordset> rows_;
    QString company_;
    QHash<QString, std::shared_ptr<ormalind::BarCodeRule>> ruleOfId_;
};

}  // namespace tessarin::labels
