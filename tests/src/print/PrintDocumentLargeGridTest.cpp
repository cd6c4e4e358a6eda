#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDate>
#include <QString>

#include "controls/Grid.h"
#include "controls/PlainControls.h"
#include "print/clsPrintItf.h"

using tessarin::clsPrintItf;
using tessarin::controls::Grid;
using tessarin::controls::Label;
using tessarin::controls::TextBox;

namespace {

std::string Digest(const QString& text) {
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// Every kind of cell text a list holds, none of them with a character XML cannot carry.
const QString kCellKinds[] = {
    QString(),
    QStringLiteral("   "),
    QStringLiteral("  左右有空格  "),
    QStringLiteral("6901234567892"),
    QStringLiteral("条形码规则"),
    QStringLiteral("A&B"),
    QStringLiteral("<a>"),
    QStringLiteral("它's \"引号\""),
    QStringLiteral("😀 \U0002000B"),  // characters beyond the basic plane
    QStringLiteral("两\n行"),
    QStringLiteral("制\t表"),
    QStringLiteral("\u3000全角空格\u3000"),
    QStringLiteral("\t\n"),
};
constexpr int kKinds = int(std::size(kCellKinds));

// A list of many rows with every kind of cell in every column, columns of every width kind
// (default, hidden, set) and alignment, a title and two header fields.
struct LargeGrid : ::testing::Test {
    Label title{QStringLiteral("Label1")};
    Label caption{QStringLiteral("Label2")};
    TextBox value{QStringLiteral("txtValue")};
    TextBox bare{QStringLiteral("txtBare")};
    Grid grid{QStringLiteral("sgList")};
    clsPrintItf printer;

    LargeGrid() {
        title.Caption = QStringLiteral("条码 <列表> & 'x'");
        title.Top = 120;
        title.Height = 375;
        caption.Caption = QStringLiteral("规则\"名\"");
        value.Text = QStringLiteral(" 值 & 值 ");
        value.Top = 600;
        value.Height = 300;
        value.Width = 1500;
        bare.Text = QStringLiteral("😀");

        constexpr int kCols = 14;
        constexpr int kRows = 3001;
        grid.SetCols(kCols);
        grid.SetRows(kRows);
        const int widths[] = {-1, 0, 1500, 800};
        const int alignments[] = {1, 4, 7, 9};
        for (int c = 0; c < kCols; ++c) {
            grid.SetColWidth(c, widths[c % 4]);
            grid.SetColAlignment(c, alignments[c % 4]);
            grid.SetTextMatrix(0, c, kCellKinds[(c * 5) % kKinds] + QString::number(c));
        }
        for (int r = 1; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                grid.SetTextMatrix(r, c, kCellKinds[(r * 7 + c * 3) % kKinds]);

        printer.PrintUser = QStringLiteral("张<三>");
        printer.PrintDate = QDate(2024, 3, 5);
        printer.AddHeaderItem(value, &caption, 0);
        printer.AddHeaderItem(bare, nullptr, 120);
        printer.BindControls(&title, &grid, nullptr, nullptr);
    }
};

// The digests of the documents as the first builder wrote them, one string concatenation at
// a time; a faster builder must give the same text.
TEST_F(LargeGrid, DocumentsKeepTheirTextInEveryMode) {
    struct Case {
        int mode;
        bool trimmed;
        const char* data;
        const char* style;
    } cases[] = {
        {0, true, "f5eb7dd73589141554bccf8cff7ffbad95a9cbd157d71f3b463c354c19c7b276",
         "16639b71b3390fa908446cb35fd18984f0fabed71ac998993ee96f253c7037ec"},
        {1, true, "f5eb7dd73589141554bccf8cff7ffbad95a9cbd157d71f3b463c354c19c7b276",
         "ba8870292a7b337c509bcf6a54a056ad4000d279622d0d61b3e06539f49295c4"},
        {2, true, "0a318d4edfe4f9fc3870716bb197f1c50e3d55e5db66af8ae46b93e90c1d64af",
         "d07efc79ee5ffe6ec4dc509515be3b378b503f9ff573aad5a3c90b9effcc8265"},
        {2, false, "1554b168cebcd49f4c9c43e6c8f409795ce0345715841671c6461ddac7ab4f44",
         "d07efc79ee5ffe6ec4dc509515be3b378b503f9ff573aad5a3c90b9effcc8265"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " trimmed " << c.trimmed);
        printer.ColHiddenMode = c.mode;
        printer.TextTrimmed = c.trimmed;
        EXPECT_EQ(Digest(printer.Data()), c.data);
        EXPECT_EQ(Digest(printer.Style()), c.style);
    }
}

}  // namespace
