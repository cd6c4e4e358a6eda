#pragma once

#include <QStringList>
#include <optional>

#include "labels/LabelTemplate.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::labels {

// The label templates of an account: the built-in ones first, then those the users saved, by
// name. A built-in template's name is kept for it: saving or removing it is refused.
class LabelTemplateStore {
public:
    explicit LabelTemplateStore(db::Connection& connection) : connection_(connection) {}

    QStringList Names() const;
    // None when no template has the name.
    std::optional<LabelTemplate> Find(const QString& name) const;
    // Refused naming the template when there is none of that name.
    LabelTemplate Load(const QString& name) const;
    // Checks the template and stores it under its name, replacing a saved one of that name.
    void Save(const LabelTemplate& label);
    void Remove(const QString& name);

private:
    db::Connection& connection_;
};

}  // namespace tessarin::labels
