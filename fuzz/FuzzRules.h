#pragma once

// Rules of every data-source type and layout for the barcode fuzz targets.

#include <memory>
#include <tuple>
#include <vector>

#include "ormalind/BarCodeRule.h"

namespace tessarin::fuzz {

// The rule `index` of a fixed set (any index is taken modulo the set's size).
inline std::shared_ptr<ormalind::BarCodeRule> FuzzRule(unsigned index) {
    using Items = std::vector<std::tuple<int, int, const char*>>;  // code, length, related value
    static const std::vector<std::pair<const char*, Items>> shapes = {
        {"自定义条码", {{1, 4, ""}, {8, 8, "yyyymmdd"}, {23, 3, ""}}},
        {"自定义条码", {{2, 3, ""}, {5, 4, ""}, {3, 2, ""}, {4, 2, ""}, {6, 3, ""}, {13, 2, ""}}},
        {"EAN-13", {{11, 3, "690"}, {8, 6, "yymmdd"}, {23, 3, ""}, {25, 1, ""}}},
        {"自定义条码",
         {{1, 6, ""},
          {8, 6, "yymmdd"},
          {9, 4, "yymm"},
          {10, 2, "月数"},
          {7, 5, "1"},
          {22, 3, ""},
          {23, 3, ""}}},
        {"Code 128", {{10, 7, "年数"}, {10, 14, "天数"}, {12, 3, "M"}, {24, 3, ""}}},
        {"Code 39", {{9, 6, "yyyymm"}, {7, 4, "0"}, {25, 1, ""}, {11, 2, "A-"}}},
    };
    const auto& [type, items] = shapes[index % shapes.size()];
    auto rule = std::make_shared<ormalind::BarCodeRule>();
    rule->ruleId = QStringLiteral("F%1").arg(index % shapes.size());
    rule->barCodeType = QString::fromUtf8(type);
    for (const auto& [code, length, related] : items) {
        auto item = rule->NewItem(code);
        item->length = length;
        item->relatedValue = QString::fromUtf8(related);
    }
    rule->length = rule->itemsLength();
    return rule;
}

}  // namespace tessarin::fuzz
