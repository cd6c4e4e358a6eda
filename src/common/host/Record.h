#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace tessarin {

// One row with its fields read by name (case-insensitive); a missing field reads as null.
struct Record {
    QStringList names;
    QVariantList values;

    QVariant Field(const QString& name) const {
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) return values.value(i);
        return {};
    }
    bool Has(const QString& name) const {
        for (const auto& n : names)
            if (n.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
};

}  // namespace tessarin
