// The label templates of an account: saved ones come back as they were saved, built-in ones are
// kept, and a template that cannot print is refused saying why.
#include <gtest/gtest.h>

#include "core/ComponentError.h"
#include "labels/LabelTemplateStore.h"
#include "support/Backends.h"

namespace tessarin::test {
namespace {

using labels::LabelTemplate;
using labels::LabelTemplateStore;

// The TEST_P cases below run once for each backend that the macro instantiates.
class LabelTemplateStoreTest : public BackendTest {};
TESSARIN_INSTANTIATE_BACKENDS(LabelTemplateStoreTest);

// Gives the text of the ComponentError that work raises, or "no refusal" if it finishes, so a
// missing refusal shows up as a plain text difference. Other exceptions pass through.
std::string RefusalOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const ComponentError& e) {
        return e.Description().toStdString();
    }
    return "no refusal";
}

TEST_P(LabelTemplateStoreTest, ACopyOfABuiltInTemplateIsSavedChangedAndRemoved) {
    LabelTemplateStore store(Db());
    const QStringList builtIn = store.Names();
    ASSERT_EQ(builtIn.size(), 5);
    LabelTemplate copy = store.Load(QStringLiteral("卷标 60×40毫米"));
    // The blanks around the name are deliberate: Save must trim them, since Load finds the
    // template under the bare name.
    copy.name = QStringLiteral(" 仓库卷标 ");
    copy.fields.front().alignment = labels::Alignment::Right;
    copy.fields[1].symbol = labels::SymbolChoice::DataMatrix;
    store.Save(copy);
    // Brings the local copy in line with what the store should return, a trimmed name and no
    // built-in mark, so that the whole template can be compared at once.
    copy.name = copy.name.trimmed();
    copy.builtIn = false;
    EXPECT_EQ(store.Load(QStringLiteral("仓库卷标")), copy);
    // Saved templates are listed after the built-in ones.
    EXPECT_EQ(store.Names(), builtIn + QStringList{QStringLiteral("仓库卷标")});

    copy.page.labelHeight = 45;
    store.Save(copy);  // the same name replaces it
    EXPECT_EQ(store.Load(QStringLiteral("仓库卷标")).page.labelHeight, 45);
    store.Remove(QStringLiteral("仓库卷标"));
    EXPECT_FALSE(store.Find(QStringLiteral("仓库卷标")).has_value());
}

TEST_P(LabelTemplateStoreTest, BuiltInTemplatesAndTemplatesThatCannotPrintAreRefused) {
    LabelTemplateStore store(Db());
    // The first built-in template has 3 columns of 70 mm, which fill the 210 mm of A4. A fourth
    // makes 280 and leaves the sheet, and a field 80 wide cannot fit a 70 mm label.
    const LabelTemplate sheet = labels::BuiltInTemplates().front();
    EXPECT_EQ(RefusalOf([&] { store.Save(sheet); }),
              "“A4 3×8 (70×37毫米)”是内置的标签模板，不能修改或删除，请另存为新的模板");
    EXPECT_EQ(RefusalOf([&] { store.Remove(sheet.name); }),
              "“A4 3×8 (70×37毫米)”是内置的标签模板，不能修改或删除，请另存为新的模板");

    struct Case {
        const char* what;
        std::function<void(LabelTemplate&)> change;
        const char* refusal;
    };
    const Case cases[] = {
        {"no name", [](LabelTemplate& t) { t.name = QStringLiteral("  "); },
         "标签模板的名称不能为空"},
        {"off the sheet", [](LabelTemplate& t) { t.page.columns = 4; },
         "标签模板“新”的标签排列超出了A4纸张"},
        {"field outside", [](LabelTemplate& t) { t.fields.front().width = 80; },
         "标签模板“新”的字段“条码符号”超出了标签"},
        {"font too big", [](LabelTemplate& t) { t.fields[1].fontPoints = 20; },
         "标签模板“新”的字段“GS1文字”的字号与高度不符"},
    };
    for (const Case& c : cases) {
        LabelTemplate t = sheet;
        // Renamed first, or the built-in name would be refused before the change is looked at. The
        // change follows, so that the "no name" case can blank the name again.
        t.name = QStringLiteral("新");
        c.change(t);
        EXPECT_EQ(RefusalOf([&] { store.Save(t); }), c.refusal) << c.what;
    }
    // Still only the built-in five, so no refused template was stored.
    EXPECT_EQ(store.Names().size(), 5);
    // rfind with position 0 tests the beginning only, leaving the rest of the message free.
    EXPECT_EQ(
        RefusalOf([&] { store.Load(QStringLiteral("无")); }).rfind("没有名为“无”的标签模板", 0),
        0u);
}

TEST_P(LabelTemplateStoreTest, AStoredDefinitionThatCannotBeReadIsRefusedNamingTheTemplate) {
    // Written straight to the table because Save would not produce such a definition: the JSON
    // breaks off after "page".
    Db().Execute("INSERT INTO LabelTemplate (cName, cDefinition) VALUES ('坏的', '{\"page\":')");
    EXPECT_EQ(RefusalOf([&] { LabelTemplateStore(Db()).Load(QStringLiteral("坏的")); }),
              "标签模板“坏的”的定义无法读取");
}

}  // namespace
}  // namespace tessarin::test
