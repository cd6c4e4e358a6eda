#pragma once

#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "ormalind/RuleItem.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::ormalind {

// A user-defined value list behind a free item: its type code (13 .. 22), its caption and
// the id of its list in UserDefine (cID).
struct UserDefineSourceInfo {
    int sourceType = 0;
    QString caption;
    QString listId;
};

// One data-source type of rule items.
class DataSourceType {
public:
    DataSourceType(int code, QString name, QString listId = {});

    QString sourceName;
    int sourceType = 0;

    // Raises the reason why an item of this type cannot work (a length of 0, a date format
    // that does not match the length, a constant that does not fit, ...).
    void CheckItem(const RuleItem& item) const;
    // The same, and the reason why the item cannot be part of a barcode of the type (only
    // digits in EAN-13, EAN-8, UPC-A and ITF-14; only what Code 39 or Code 128 encodes).
    void CheckItem(const RuleItem& item, const QString& barCodeType) const;

    bool IsUserDefine() const;
    // Only for the free items (13 .. 22); raises for other types.
    UserDefineSourceInfo UserDefineSource() const;

private:
    // The item as its refusals name it: with this type's name when it has none of its own.
    RuleItem Named(RuleItem item) const;

    QString listId_;
};

// The registry of data-source types, in code order. Names come from the DataSourceType table
// and the captions of the ten user-defined lists from UserDefineSet; a code missing there
// keeps its built-in name.
class DataSourceTypes {
public:
    explicit DataSourceTypes(std::vector<std::shared_ptr<const DataSourceType>> types);

    // The built-in names alone (no database).
    static std::shared_ptr<const DataSourceTypes> Defaults();
    static std::shared_ptr<const DataSourceTypes> Load(db::Connection& connection);

    const std::vector<std::shared_ptr<const DataSourceType>>& ListSourceTypes() const {
        return types_;
    }
    // Raises "数据源类型'code'不存在" for an unknown code.
    const std::shared_ptr<const DataSourceType>& Item(int code) const;
    bool Has(int code) const { return byCode_.count(code) > 0; }
    QString NameOf(int code) const;

private:
    std::vector<std::shared_ptr<const DataSourceType>> types_;
    std::map<int, std::shared_ptr<const DataSourceType>> byCode_;
};

}  // namespace tessarin::ormalind
