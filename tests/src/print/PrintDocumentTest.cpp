/*
 * Checks the two XML texts that clsPrintItf builds from live controls: Data() with the contents
 * and Style() with positions, fonts and column widths. The fixture binds a title, two header
 * fields and a small grid; a test then changes a control or a printer setting and reads the texts
 * again, since they are built anew on each read. The export lists behave differently: they are
 * built once and kept. Printing and exporting go through a recording control, which has to be
 * bound before Doprint or ExportToFile is called.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <vector>

#include "RecordingPrintControl.h"
#include "XmlReadBack.h"
#include "controls/Grid.h"
#include "controls/PlainControls.h"
#include "core/ComponentError.h"
#include "print/clsPrintItf.h"

using tessarin::clsPrintItf;
using tessarin::controls::Grid;
using tessarin::controls::Label;
using tessarin::controls::TextBox;

namespace {

// The printer ends its lines with CR LF, while the expected texts are written with plain line
// feeds. Pass each text through here once; a second pass would double the carriage returns.
QString Crlf(QString text) {
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// A list window's print material: a title, a header field with a caption label and one
// without, and a grid of two rows with a hidden status column.
struct PrintFixture : ::testing::Test {
    Label title{QStringLiteral("Label1")};
    Label codeCaption{QStringLiteral("Label2")};
    TextBox code{QStringLiteral("txtCode")};
    TextBox memo{QStringLiteral("txtMemo")};
    Grid grid{QStringLiteral("sgList")};
    // Declared last, so it is destroyed before the controls it reads from.
    clsPrintItf printer;

    PrintFixture() {
        title.Caption = QStringLiteral("条 形 码 规 则");
        title.Left = 2000;
        title.Top = 120;
        // Lengths are in twips, 1440 to the inch, and print in tenths of a millimetre, 254 to the
        // inch, scaled by the ratio 1.01 and cut to a whole number. 375 gives 66.1, then 66.8, and
        // prints as 66; Left 2000 gives 356.
        title.Height = 375;
        title.font = {QStringLiteral("黑体"), 15, true, false, false};
        // Red sits in the lowest byte here, so the style shows this colour as #FF0000.
        title.ForeColor = 0x0000FF;

        codeCaption.Caption = QStringLiteral("编码");
        // A field with a caption label starts at the label's Left, so 300 prints as 53. The memo
        // field has no label and starts at its own Left, 3000, printed as 534.
        codeCaption.Left = 300;
        code.Text = QStringLiteral("A&B");
        code.Left = 1000;
        code.Top = 600;
        code.Width = 1500;
        code.Height = 300;
        memo.Text = QStringLiteral("备注'1'");
        memo.Left = 3000;
        memo.Top = 600;
        memo.Width = 2000;
        memo.Height = 300;
        memo.font.Size = 10.5;

        grid.SetCols(3);
        grid.SetRows(3);
        grid.SetFixedRows(1);
        // The name cells cover two edge cases: blanks around characters that XML must escape, and
        // an empty cell, which prints as a single empty element.
        const QString cells[3][3] = {
            {QStringLiteral("序号"), QStringLiteral("状态"), QStringLiteral("名称")},
            {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral(" a<b&c ")},
            {QStringLiteral("2"), QStringLiteral("1"), QString()}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) grid.SetTextMatrix(r, c, cells[r][c]);
        // Width -1 means the default width, 1000 twips, printed as 178. Width 0 hides the column,
        // and the printer's ColHiddenMode then decides what becomes of it.
        grid.SetColWidth(0, -1);
        grid.SetColWidth(1, 0);
        grid.SetColWidth(2, 2000);
        // The alignments 4, 1 and 7 print as centre, left and right.
        grid.SetColAlignment(0, 4);
        grid.SetColAlignment(1, 1);
        grid.SetColAlignment(2, 7);

        printer.PrintUser = QStringLiteral("张三");
        printer.PrintDate = QDate(2024, 3, 5);
        printer.AddHeaderItem(code, &codeCaption, 0);
        printer.AddHeaderItem(memo, nullptr, 0);
        printer.BindControls(&title, &grid, nullptr, nullptr);
    }
};

// Holds the user and date set by the fixture and the printer's default company text, so a test
// using it must set the same user and date. The page counters stay in the text as %p and %P.
const QString kFooterData = QStringLiteral(
    "<表尾>\n<字段>单位：Veloran公司</字段>\n<字段>制表：张三</字段>\n"
    "<字段>打印日期：2024-03-05</字段>\n<字段>【Veloran软件】</字段>\n</表尾>\n\n"
    "<页脚>第 %p 页, 共 %P 页</页脚>\n</任务></数据>");

// These positions are the same with or without bound controls, so the footer does not move with
// the grid.
const QString kFooterStyle = QStringLiteral(
    "<表尾 字体名='宋体' 字体大小='10.5' 颜色='#800000'>\n"
    "<字段 对齐方式='左' 左顶点='30,1800' 宽='600' 高='50'/>\n"
    "<字段 对齐方式='左' 左顶点='630,1800' 宽='400' 高='50'/>\n"
    "<字段 对齐方式='左' 左顶点='1030,1800' 宽='400' 高='50'/>\n"
    "<字段 对齐方式='左' 左顶点='1200,1850' 宽='500' 高='50'/>\n"
    "</表尾>\n\n"
    "<页脚 对齐方式='右' 左顶点='0,2400' 宽='0' 高='170' 字体名='楷体_GB2312' 字体大小='10' "
    "颜色='#99598E'/>\n</格式>");

// The uneven blanks around the equals signs here and in the texts below are part of the
// comparison; tidying them breaks the tests.
const QString kDeclaration =
    QStringLiteral("<?xml version='1.0' encoding ='GB2312' standalone='yes'?>\n");

// The parts of the two documents that depend on the mode. Mode 0 keeps the hidden column with
// width 0, mode 1 prints it at the default width of 178, and mode 2 leaves it out of cells, widths
// and alignments alike.
struct ModeCase {
    int mode;
    QString captionCells;
    QString row1Cells;
    QString row2Cells;
    QString widths;
    QString alignments;
};

TEST_F(PrintFixture, DocumentsInEveryHiddenColumnMode) {
    const ModeCase cases[] = {
        {0, QStringLiteral("<单元>序号</单元>\n<单元>状态</单元>\n<单元>名称</单元>\n"),
         QStringLiteral("<单元>1</单元>\n<单元>1</单元>\n<单元>a&lt;b&amp;c</单元>\n"),
         QStringLiteral("<单元>2</单元>\n<单元>1</单元>\n<单元/>\n"), QStringLiteral("178,0,356"),
         QStringLiteral("中,左,右")},
        {1, QStringLiteral("<单元>序号</单元>\n<单元>状态</单元>\n<单元>名称</单元>\n"),
         QStringLiteral("<单元>1</单元>\n<单元>1</单元>\n<单元>a&lt;b&amp;c</单元>\n"),
         QStringLiteral("<单元>2</单元>\n<单元>1</单元>\n<单元/>\n"), QStringLiteral("178,178,356"),
         QStringLiteral("中,左,右")},
        {2, QStringLiteral("<单元>序号</单元>\n<单元>名称</单元>\n"),
         QStringLiteral("<单元>1</单元>\n<单元>a&lt;b&amp;c</单元>\n"),
         QStringLiteral("<单元>2</单元>\n<单元/>\n"), QStringLiteral("178,356"),
         QStringLiteral("中,右")},
    };
    for (const ModeCase& m : cases) {
        SCOPED_TRACE(m.mode);
        printer.ColHiddenMode = m.mode;
        const QString data = kDeclaration +
                             QStringLiteral(
                                 "<数据><任务>\n"
                                 "<标题>条 形 码 规 则</标题>\n\n"
                                 "<表头><字段 名字='编码'>A&amp;B</字段>\n"
                                 "<字段 名字='字+段2'>备注&apos;1&apos;</字段>\n"
                                 "</表头>\n"
                                 "<表体>\n<表体头>\n") +
                             m.captionCells + QStringLiteral("</表体头>\n<表体行>\n") +
                             m.row1Cells + QStringLiteral("</表体行>\n<表体行>\n") + m.row2Cells +
                             QStringLiteral("</表体行>\n</表体>\n") + kFooterData;
        EXPECT_EQ(printer.Data(), Crlf(data));

        const QString style =
            kDeclaration +
            QStringLiteral(
                "<格式> <纸张设置 纸张类型='9' 打印方向='纵向' 页边距='300,200,200,200' /> \n"
                "<标题 打印='是' 对齐方式 = '中' 左顶点='356,21' 宽='0' 高= '66' 字体名='黑体' "
                "字体大小='15' 粗体='是' 斜体='否' 颜色='#FF0000' 下标线='否'/>\n"
                "<表头>\n"
                "<字段 打印='是' 名字='编码' 左顶点='53,122' 宽='411' 高= '53'  颜色='#000000' "
                "字体名='宋体' 字体大小='9' 粗体='否' 斜体='否'/>\n\n"
                "<字段 打印='是' 名字='' 关键字='字+段2' 左顶点='534,122' 宽='356' 高= '53'  "
                "颜色='#000000' 字体名='宋体' 字体大小='10.5' 粗体='否' 斜体='否'/>\n\n"
                "</表头>\n\n"
                "<表体 左顶点='0,210' 宽='0' 高='0' 固定行数='0' 列宽='") +
            m.widths +
            QStringLiteral(
                "'>\n"
                "<表体头 对齐方式='中' 边框风格='783' 边框宽度='6' 行高='50' 字体名='宋体' "
                "字体大小='9' 粗体='是' 斜体='否'/>\n"
                "<表体行 对齐方式='") +
            m.alignments +
            QStringLiteral(
                "' 边框风格='783' 边框宽度='6' 行高='50' 字体名='宋体' 字体大小='9' 粗体='否' "
                "斜体='否'/>\n"
                "</表体>\n") +
            kFooterStyle;
        EXPECT_EQ(printer.Style(), Crlf(style));
        // The running position starts afresh on every read.
        EXPECT_EQ(printer.Style(), Crlf(style));
    }
}

TEST_F(PrintFixture, NoBindingsStillGiveWellFormedDocuments) {
    clsPrintItf bare;
    bare.PrintUser = QStringLiteral("张三");
    bare.PrintDate = QDate(2024, 3, 5);
    // Missing title, header and body leave their blank lines behind, so four line ends stand
    // between the opening tags and the footer.
    EXPECT_EQ(bare.Data(),
              Crlf(kDeclaration + QStringLiteral("<数据><任务>\n\n\n\n") + kFooterData));
    EXPECT_EQ(bare.Style(), Crlf(kDeclaration +
                                 QStringLiteral("<格式> <纸张设置 纸张类型='9' 打印方向='纵向' "
                                                "页边距='300,200,200,200' /> \n\n\n\n") +
                                 kFooterStyle));
}

TEST_F(PrintFixture, TitleMovesTheBodyDownByItsConvertedBottom) {
    clsPrintItf titled;
    // 495 twips give 87.3 and, with the ratio 1.01, 88.2, which is cut to 88.
    titled.BindControls(&title, &grid, nullptr, nullptr);
    // Top 120 + Height 375 = 495 twips = 88 tenths of a millimetre, plus the fixed 50.
    EXPECT_TRUE(titled.Style().contains(QStringLiteral("<表体 左顶点='0,138'")));
}

TEST_F(PrintFixture, CaptionRowOnlyGivesNoDataRows) {
    grid.SetRows(1);
    // With no data row to measure, the caption row's height is the one that reaches the row style,
    // so it gets a value that can be told apart from the usual 50.
    grid.SetRowHeight(0, 600);
    const QString data = printer.Data();
    EXPECT_TRUE(data.contains(QStringLiteral("<表体头>\r\n<单元>序号</单元>")));
    EXPECT_FALSE(data.contains(QStringLiteral("<表体行>")));
    // An empty list prints: the rows' style takes the caption row's height (600 -> 106).
    tessarin::testing::RecordingPrintControl prt;
    printer.BindControls(&title, &grid, &prt, nullptr);
    printer.Doprint();
    EXPECT_EQ(prt.calls,
              (QStringList{QStringLiteral("LoadDocument"), QStringLiteral("PrintDocument")}));
    EXPECT_TRUE(prt.style.contains(
        QStringLiteral("<表体行 对齐方式='中,右' 边框风格='783' 边框宽度='6' 行高='106'")));
}

TEST_F(PrintFixture, BlankCellsKeepTheirPairAndUntrimmedTextKeepsBlanks) {
    // This cell was empty and printed as a single empty element. Blanks that are trimmed away keep
    // an opening and a closing tag instead, so emptiness is decided before trimming.
    grid.SetTextMatrix(2, 2, QStringLiteral("  "));
    EXPECT_TRUE(printer.Data().contains(QStringLiteral("<单元>2</单元>\r\n<单元></单元>")));
    printer.TextTrimmed = false;
    const QString data = printer.Data();
    EXPECT_TRUE(data.contains(QStringLiteral("<单元>  </单元>")));
    EXPECT_TRUE(data.contains(QStringLiteral("<单元> a&lt;b&amp;c </单元>")));
}

TEST_F(PrintFixture, HiddenHeaderFieldsPrintOnlyWhenAsked) {
    memo.Visible = false;
    EXPECT_FALSE(printer.Data().contains(QStringLiteral("字+段2")));
    EXPECT_FALSE(printer.Style().contains(QStringLiteral("字+段2")));
    // Once asked for, the hidden field returns to both documents under the same number, 2.
    printer.PrintHiddenHeader = true;
    EXPECT_TRUE(printer.Data().contains(QStringLiteral("<字段 名字='字+段2'>")));
    EXPECT_TRUE(printer.Style().contains(QStringLiteral("关键字='字+段2'")));
}

TEST_F(PrintFixture, AccountTextsInTheFooterAreEscaped) {
    printer.PrintCorp = QStringLiteral("A&B<公司>");
    EXPECT_TRUE(printer.Data().contains(QStringLiteral("<字段>单位：A&amp;B&lt;公司&gt;</字段>")));
}

// A rule name with a character that a stored text may hold, printed as the title, a header
// field's caption and value, a grid cell and the grid's font name: both documents stay well
// formed and a reader gives the name back, without the character when XML cannot hold it.
TEST_F(PrintFixture, EveryStoredTextReadsBackFromBothDocuments) {
    std::vector<char16_t> units;
    // XML 1.0 allows just tab, line feed and carriage return below 0x20. The list after it adds
    // two noncharacters, four unpaired surrogates and, as an allowed contrast, the ideographic
    // space.
    for (char16_t u = 0; u < 0x20; ++u) units.push_back(u);
    for (char16_t u : {0xFFFE, 0xFFFF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0x3000}) units.push_back(u);
    for (char16_t u : units) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << unsigned(u));
        // The character stands between other letters, so trimming cannot be what removes it.
        const QString name = QStringLiteral("规则") + QChar(u) + QStringLiteral("名");
        const bool xmlCanHold = u == 0x9 || u == 0xA || u == 0xD || u == 0x3000;
        const QString expected = xmlCanHold ? name : QStringLiteral("规则名");
        title.Caption = name;
        codeCaption.Caption = name;
        code.Text = name;
        grid.SetTextMatrix(1, 2, name);
        grid.font.Name = name;

        const auto data = tessarin::testing::ReadBack(printer.Data());
        ASSERT_EQ(data.error, QString());
        EXPECT_EQ(data.Named(u"标题").at(0)->text, expected);
        // The footer uses the same element name, but the header comes first, so item 0 is the code
        // field.
        const auto* field = data.Named(u"字段").at(0);
        EXPECT_EQ(field->Attribute(QStringLiteral("名字")), expected);
        EXPECT_EQ(field->text, expected);
        EXPECT_EQ(data.Named(u"单元").at(3)->text, expected);  // after two captions and "1"

        const auto style = tessarin::testing::ReadBack(printer.Style());
        ASSERT_EQ(style.error, QString());
        // An XML reader turns a raw tab or line break in an attribute into a blank, so getting the
        // name back unchanged depends on how the builder writes these characters.
        EXPECT_EQ(style.Named(u"字段").at(0)->Attribute(QStringLiteral("名字")), expected);
        EXPECT_EQ(style.Named(u"表体行").at(0)->Attribute(QStringLiteral("字体名")), expected);
    }
}

TEST_F(PrintFixture, ExportListsAreBuiltOnceAndKept) {
    EXPECT_EQ(printer.TypeList(), QStringLiteral("10,10"));
    EXPECT_EQ(printer.SizeList(), QStringLiteral("100,100"));
    // Hiding a column after the first read does not change the kept lists. Setting an empty list
    // drops the kept one, and the next read builds it from the single column still shown.
    grid.SetColWidth(0, 0);
    EXPECT_EQ(printer.TypeList(), QStringLiteral("10,10"));
    EXPECT_EQ(printer.SizeList(), QStringLiteral("100,100"));
    printer.SetTypeList(QString());
    EXPECT_EQ(printer.TypeList(), QStringLiteral("10"));
    printer.SetSizeList(QStringLiteral("5,6"));
    EXPECT_EQ(printer.SizeList(), QStringLiteral("5,6"));

    clsPrintItf unbound;
    // The empty result without a grid is not kept: after binding, the list is built. Mode 0 counts
    // hidden columns too, hence three entries.
    EXPECT_EQ(unbound.TypeList(), QString());
    unbound.ColHiddenMode = 0;
    unbound.BindControls(nullptr, &grid, nullptr, nullptr);
    EXPECT_EQ(unbound.TypeList(), QStringLiteral("10,10,10"));
}

TEST_F(PrintFixture, ClearRestoresTheDefaultsButKeepsTheExportLists) {
    printer.ColHiddenMode = 0;
    printer.PrintHiddenHeader = true;
    printer.ColDefaultWidth = 5;
    printer.TextTrimmed = false;
    printer.TransRatio = 2;
    printer.PrintCorp = QStringLiteral("别的公司");
    printer.SetTypeList(QStringLiteral("1,2"));
    printer.Clear();
    EXPECT_EQ(printer.ColHiddenMode, 2);
    EXPECT_FALSE(printer.PrintHiddenHeader);
    EXPECT_EQ(printer.ColDefaultWidth, 1000);
    EXPECT_TRUE(printer.TextTrimmed);
    EXPECT_DOUBLE_EQ(printer.TransRatio, 1.01);
    EXPECT_EQ(printer.PrintCorp, QStringLiteral("Veloran公司"));
    EXPECT_EQ(printer.PrintUser, QString());
    EXPECT_EQ(printer.PrintDate, QDate::currentDate());
    // Title, header fields and grid are gone.
    const QString data = printer.Data();
    EXPECT_FALSE(data.contains(QStringLiteral("<标题>")));
    EXPECT_FALSE(data.contains(QStringLiteral("<表头>")));
    EXPECT_FALSE(data.contains(QStringLiteral("<表体>")));
    printer.BindControls(nullptr, &grid, nullptr, nullptr);
    // The list set before Clear still wins over one built from the newly bound grid, which would
    // be "10,10".
    EXPECT_EQ(printer.TypeList(), QStringLiteral("1,2"));
}

// Column 0 alone under "序号"; columns 1 and 2 grouped under "信息".
class GroupedHeader : public tessarin::PrintBodyHeader {
public:
    int ColsEx() const override { return 2; }
    // Gives the first and last grid column of group i, both included.
    void GetColRel(int i, int& first, int& last) const override {
        first = i == 0 ? 0 : 1;
        last = i == 0 ? 0 : 2;
    }
    QString ColText(int col) const override {
        // Indexed by grid column, hidden ones counted; value() returns an empty text for a column
        // outside the list.
        return QStringList{QStringLiteral("序号"), QStringLiteral("状态"), QStringLiteral("名<称")}
            .value(col);
    }
    // Returned for group 0 as well, but a group of one column prints its ColText instead, so "序号"
    // appears alone.
    QString ColTextEx(int i) const override { return QStringLiteral("信息"); }
    int Height() const override { return 600; }
    tessarin::controls::Font Font() const override {
        // Not bold, yet the caption style below expects bold; the italic setting does carry over.
        return {QStringLiteral("楷体"), 12, false, true, false};
    }
};

TEST_F(PrintFixture, GroupedHeaderReplacesTheCaptionRow) {
    GroupedHeader header;
    tessarin::testing::RecordingPrintControl prt;
    // Column 1 is hidden and the default mode drops it, so the second group prints the text of
    // column 2 alone.
    printer.BindControls(&title, &grid, &prt, &header);
    const QString data = printer.Data();
    EXPECT_TRUE(data.contains(QStringLiteral(
        "<表体头>\r\n<单元>序号</单元>\r\n<单元>信息@1|名&lt;称</单元>\r\n</表体头>\r\n"
        "<表体行>\r\n<单元>序号</单元>\r\n<单元>名称</单元>\r\n</表体行>\r\n")))
        << data.toStdString();  // the rows start with the grid's own row 0
    // The caption height comes from the header object, 600 printed as 106, while the data rows
    // keep the grid's height of 50.
    const QString style = printer.Style();
    EXPECT_TRUE(style.contains(QStringLiteral(
        "<表体头 对齐方式='中' 边框风格='783' 边框宽度='6' 行高='106' 字体名='楷体' 字体大小='12' "
        "粗体='是' 斜体='是'/>")));
    EXPECT_TRUE(style.contains(
        QStringLiteral("<表体行 对齐方式='中,右' 边框风格='783' 边框宽度='6' 行高='50'")));

    printer.ExportToFile();
    // The export header is plain text: groups are joined by commas, the group text runs straight
    // into the column text, and "<" is not escaped.
    EXPECT_EQ(prt.headerText, QStringLiteral("序号,信息名<称"));
}

TEST_F(PrintFixture, AnUnknownHiddenColumnModePrintsNoColumns) {
    // The grid still has two data rows, but with no column to print the row elements disappear as
    // well, and both lists in the style are empty.
    printer.ColHiddenMode = 5;
    const QString data = printer.Data();
    EXPECT_TRUE(data.contains(QStringLiteral("<表体>\r\n<表体头>\r\n</表体头>\r\n</表体>")));
    EXPECT_TRUE(printer.Style().contains(QStringLiteral("列宽=''>")));
    EXPECT_TRUE(printer.Style().contains(QStringLiteral("<表体行 对齐方式='' ")));
}

TEST_F(PrintFixture, LengthsBeyond32BitsRaise) {
    // The product, 2,286,000,000, passes the signed 32-bit limit of 2,147,483,647 before the
    // division that would bring it back into range, so the read must raise rather than wrap round.
    title.Top = 9'000'000;  // times 254 does not fit in 32 bits
    EXPECT_THROW(printer.Style(), tessarin::ComponentError);
}

}  // namespace
