// The label template window in real windows: a built-in template copied, its symbol and size
// changed with the preview following each change (read back by ZXingReader), saved and read
// back from the account; built-in templates stay as they are, a saved one is deleted.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>

#include "common/Ui.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/HelpBrowser.h"
#include "gui/QtUi.h"
#include "host/StandInLogin.h"
#include "labels/LabelTemplateStore.h"
#include "labelwindows/frmLabelTemplate.h"
#include "support/Backends.h"
#include "support/gui/GuiTestSupport.h"

namespace tessarin::test {
namespace {

constexpr int kFiftyByThirtyRow = 3;  // the built-in roll of 50 × 30 mm in the list
constexpr int kSymbolRow = 1;         // its first field, the symbol
constexpr int kSymbolCol = 2;         // the field grid's 符号

class LabelTemplateWindowTest : public ::testing::TestWithParam<TestBackend> {
protected:
    gui::QtUi ui;
    GuiComponent component{ui};
    DemoSession session{GetParam()};
};
TESSARIN_INSTANTIATE_BACKENDS(LabelTemplateWindowTest);

struct Preview {
    int width = 0;  // pixels of the picture, at the preview's 300 dpi
    QString text;   // what ZXingReader reads in it
    QString format;
};

// The picture the preview shows, as ZXingReader reads it.
Preview ReadPreview(gui::FormView& view, const QString& name) {
    const auto& window = static_cast<const frmLabelTemplate&>(view.Model());
    Preview preview;
    const QImage picture = QImage::fromData(window.picPreview.Picture);
    preview.width = picture.width();
    const QString file = QDir::temp().filePath(
        QStringLiteral("preview-%1-%2.png").arg(QCoreApplication::applicationPid()).arg(name));
    if (!picture.save(file)) return preview;
    for (const QString& line :
         CommandOutput(QStringLiteral("ZXingReader"), {QStringLiteral("-noscale"), file})
             .split(u'\n')) {
        const QString value = line.section(u':', 1).trimmed();
        if (line.startsWith(QStringLiteral("Text:")))
            preview.text = value.startsWith(u'"') ? value.mid(1, value.size() - 2) : value;
        if (line.startsWith(QStringLiteral("Format:"))) preview.format = value;
    }
    QFile::remove(file);
    return preview;
}

QImage Shown(QWidget* widget) {
    return widget->grab().toImage();
}

TEST_P(LabelTemplateWindowTest, ACopyChangedFieldByFieldIsPreviewedAsItChangesAndSavedAsShown) {
    const QString name = QStringLiteral("仓库卷标 50毫米");
    Preview before, qr, wider;
    bool shownChanged = false;
    QString firstBarCode;
    {
        auto rs = session.Connection().Query(
            QStringLiteral("SELECT cBarCode FROM InventoryBarCodeSet ORDER BY cBarCode LIMIT 1"));
        firstBarCode = rs->Value(0).toString();
    }
    WhenFormShown(QStringLiteral("frmLabelTemplate"), [&](gui::FormView& view) {
        EXPECT_EQ(view.windowTitle(), QStringLiteral("标签模板"));
        gui::GridView* templates = view.GridOf(QStringLiteral("sgTemplates"));
        gui::GridView* fields = view.GridOf(QStringLiteral("sgFields"));
        ASSERT_NE(templates, nullptr);
        ASSERT_NE(fields, nullptr);
        ClickCell(templates, kFiftyByThirtyRow, 1);
        before = ReadPreview(view, QStringLiteral("before"));
        QWidget* picture = view.WidgetOf(QStringLiteral("picPreview"));
        ASSERT_NE(picture, nullptr);
        const QImage shownBefore = Shown(picture);

        // 复制 (F5) asks the copy's name, and the copy is the template shown.
        WhenShown(QStringLiteral("AskTextDialog"), [&](QWidget* w) {
            auto* field = w->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            field->selectAll();
            TypeText(field, name);
            QTest::keyClick(field, Qt::Key_Return);
        });
        QTest::keyClick(templates, Qt::Key_F5);

        // The symbol becomes a QR Code: the preview shows it at once.
        ClickCell(fields, kSymbolRow, kSymbolCol);
        QTest::keyClick(fields, Qt::Key_F4);
        ASSERT_NE(fields->Editor(), nullptr);
        ChooseInCombo(fields->Editor(), QStringLiteral("QR码"));
        QTest::keyClick(fields->Editor(), Qt::Key_Return);
        qr = ReadPreview(view, QStringLiteral("qr"));
        shownChanged = Shown(picture) != shownBefore;

        // A wider label, typed into its box.
        auto* width = qobject_cast<QLineEdit*>(view.WidgetOf(QStringLiteral("txtWidth")));
        ASSERT_NE(width, nullptr);
        QTest::mouseClick(width, Qt::LeftButton);
        width->selectAll();
        TypeText(width, QStringLiteral("60"));
        wider = ReadPreview(view, QStringLiteral("wider"));
        Screenshot(&view, QStringLiteral("frmLabelTemplate"));

        QTest::keyClick(width, Qt::Key_F6);  // 保存
        QTest::keyClick(fields, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowLabelTemplateWindow(session.Login());

    EXPECT_EQ(before.text, firstBarCode.trimmed());
    EXPECT_NE(before.format, QStringLiteral("QRCode"));
    EXPECT_EQ(before.width, 591);  // 50 mm at 300 dpi
    EXPECT_EQ(qr.text, firstBarCode.trimmed());
    EXPECT_EQ(qr.format, QStringLiteral("QRCode"));
    EXPECT_TRUE(shownChanged);
    EXPECT_EQ(wider.width, 709);  // 60 mm
    EXPECT_EQ(wider.format, QStringLiteral("QRCode"));

    // What was stored, read back from the account.
    labels::LabelTemplateStore store(session.Connection());
    const auto saved = store.Find(name);
    ASSERT_TRUE(saved.has_value());
    EXPECT_FALSE(saved->builtIn);
    EXPECT_EQ(saved->page.labelWidth, 60);
    EXPECT_EQ(saved->page.labelHeight, 30);
    ASSERT_FALSE(saved->fields.empty());
    EXPECT_EQ(saved->fields.front().symbol, labels::SymbolChoice::QrCode);
    const labels::LabelTemplate& builtIn = labels::BuiltInTemplates()[kFiftyByThirtyRow - 1];
    EXPECT_EQ(saved->fields.size(), builtIn.fields.size());
    EXPECT_EQ(*store.Find(builtIn.name), builtIn);
}

TEST_P(LabelTemplateWindowTest, ABuiltInStaysAsItIsAWrongNumberIsToldAndASavedOneIsDeleted) {
    labels::LabelTemplateStore store(session.Connection());
    labels::LabelTemplate mine = labels::BuiltInTemplates()[1];
    mine.name = QStringLiteral("我的卷标");
    mine.builtIn = false;
    store.Save(mine);
    QString problem, closing, question, helpPage;
    bool builtInBoxLocked = false;
    WhenFormShown(QStringLiteral("frmLabelTemplate"), [&](gui::FormView& view) {
        gui::GridView* templates = view.GridOf(QStringLiteral("sgTemplates"));
        ASSERT_NE(templates, nullptr);
        auto* width = qobject_cast<QLineEdit*>(view.WidgetOf(QStringLiteral("txtWidth")));
        ASSERT_NE(width, nullptr);
        // The built-in A4 sheet shows first: its boxes take nothing, it cannot be deleted.
        builtInBoxLocked = width->isReadOnly() && !VisibleButton(&view, "tlbDelete")->isEnabled();

        // The saved one (after the five built-ins): a width that is no number is told under
        // the preview.
        ClickCell(templates, 6, 1);
        QTest::mouseClick(width, Qt::LeftButton);
        width->selectAll();
        TypeText(width, QStringLiteral("4x"));
        problem =
            view.findChild<QWidget*>(QStringLiteral("lblPreview"))->property("text").toString();
        QTest::keyClick(width, Qt::Key_F1);
        ASSERT_TRUE(WaitUntil([&] { return ui.HelpWindow() && ui.HelpWindow()->isVisible(); }));
        helpPage = ui.HelpWindow()->windowTitle();
        QTest::keyClick(ui.HelpWindow(), Qt::Key_Escape);

        // Leaving the change unsaved, then deleting the template.
        AnswerBox(QStringLiteral("否"), &closing);
        ClickCell(templates, 1, 1);
        ClickCell(templates, 6, 1);
        AnswerBox(QStringLiteral("是"), &question);
        QTest::mouseClick(VisibleButton(&view, "tlbDelete"), Qt::LeftButton);
        QTest::keyClick(templates, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowLabelTemplateWindow(session.Login());

    EXPECT_TRUE(builtInBoxLocked);
    EXPECT_EQ(problem, QStringLiteral("“宽（毫米）”应为0到1000之间的数，不是'4x'"));
    EXPECT_TRUE(helpPage.contains(QStringLiteral("标签模板"))) << helpPage.toStdString();
    EXPECT_EQ(closing, QStringLiteral("标签模板“我的卷标”已修改，是否保存？"));
    EXPECT_EQ(question, QStringLiteral("确实要删除标签模板“我的卷标”吗？"));
    EXPECT_FALSE(store.Find(mine.name).has_value());
    auto rs = session.Connection().Query(QStringLiteral("SELECT count(*) FROM LabelTemplate"));
    EXPECT_EQ(rs->Value(0).toInt(), 0);
}

}  // namespace
}  // namespace tessarin::test
