/*
 * Joins the program's own label templates with those stored in the LabelTemplate table and
 * presents both as one list by name. A lookup tries the built-in templates first and queries the
 * table only when none matches; a stored row is turned back into a template from its definition
 * text. Saving and removing first pass a guard that keeps built-in names out of the table. Names
 * are trimmed on the way in, so " A " and "A" mean the same template.
 */
#include "labels/LabelTemplateStore.h"

#include "core/Assert.h"
#include "db/Connection.h"
#include "db/Recordset.h"

namespace tessarin::labels {

namespace {

// The comparison is exact and case-sensitive, so callers trim the name first. The pointer refers
// into the list of BuiltInTemplates(); null means the name is free for users.
const LabelTemplate* BuiltIn(const QString& name) {
    for (const LabelTemplate& t : BuiltInTemplates())
        if (t.name == name) return &t;
    return nullptr;
}

void RefuseBuiltIn(const QString& name) {
    Assert(!BuiltIn(name),
           QStringLiteral("“%1”是内置的标签模板，不能修改或删除，请另存为新的模板").arg(name));
}

}  // namespace

QStringList LabelTemplateStore::Names() const {
    QStringList names;
    for (const LabelTemplate& t : BuiltInTemplates()) names << t.name;
    auto rs = connection_.Query(QStringLiteral("SELECT cName FROM LabelTemplate ORDER BY cName"));
    for (; !rs->Eof(); rs->MoveNext()) names << rs->Value(0).toString();
    return names;
}

std::optional<LabelTemplate> LabelTemplateStore::Find(const QString& name) const {
    if (const LabelTemplate* t = BuiltIn(name.trimmed())) return *t;
    auto rs = connection_.Query(
        QStringLiteral("SELECT cName, cDefinition FROM LabelTemplate WHERE cName = ?"),
        {name.trimmed()});
    if (rs->Eof()) return std::nullopt;
    return TemplateOfDefinition(rs->Value(0).toString(), rs->Value(1).toString());
}

LabelTemplate LabelTemplateStore::Load(const QString& name) const {
    auto found = Find(name);
    Assert(found.has_value(), QStringLiteral("没有名为“%1”的标签模板，可用的模板：%2")
                                  .arg(name.trimmed(), Names().join(QStringLiteral("、"))));
    return *found;
}

// Works on a copy, since the name is trimmed and the built-in mark cleared; that is how a copy of
// a built-in template becomes a user's own once it is renamed.
void LabelTemplateStore::Save(const LabelTemplate& label) {
    LabelTemplate stored = label;
    stored.name = label.name.trimmed();
    stored.builtIn = false;
    stored.Check();
    RefuseBuiltIn(stored.name);
    // Delete and insert replace a row of the same name or add a new one. They share a transaction
    // so that the old definition is not lost without the new one in place.
    connection_.Transaction([&] {
        connection_.Execute(QStringLiteral("DELETE FROM LabelTemplate WHERE cName = ?"),
                            {stored.name});
        connection_.Execute(
            QStringLiteral("INSERT INTO LabelTemplate (cName, cDefinition) VALUES (?, ?)"),
            {stored.name, DefinitionText(stored)});
    });
}

void LabelTemplateStore::Remove(const QString& name) {
    RefuseBuiltIn(name.trimmed());
    connection_.Execute(QStringLiteral("DELETE FROM LabelTemplate WHERE cName = ?"),
                        {name.trimmed()});
}

}  // namespace tessarin::labels
