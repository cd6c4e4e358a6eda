/*
 * Checks the shared helpers one by one: raising errors, converting variants, padding text, reading
 * the toolbar style, turning pixels into twips, judging scroll bars and adding toolbar pictures.
 * Most tests run a small table of inputs against fixed results, chosen around the edges where a
 * rule changes. None needs a database. The few that need surroundings build them locally: a
 * settings file in a temporary directory, a context on a scripted user interface, or a picture
 * library that fails for one number.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/ComponentContext.h"
#include "common/Helpers.h"
#include "common/host/ImageLibrary.h"
#include "controls/Grid.h"
#include "controls/ImageList.h"
#include "core/ComponentError.h"
#include "support/ScriptedUi.h"

using namespace tessarin;

TEST(Assert, TrueDoesNothingFalseRaisesWithTheMessage) {
    EXPECT_NO_THROW(Assert(true, QStringLiteral("不会出现")));
    try {
        // An empty message still raises; the error then has an empty description.
        Assert(false, QString());
        FAIL() << "no error";
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Number(), -2147220503);
        EXPECT_EQ(e.Source(), QStringLiteral("Assert"));
        EXPECT_TRUE(e.Description().isEmpty());
    }
    try {
        RaiseError(QStringLiteral("规则不能为空"));
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Source(), QStringLiteral("Error"));
        EXPECT_EQ(e.Description(), QStringLiteral("规则不能为空"));
    }
}

// A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Text that is no
// number gives 0, and so does a value beyond the int range, such as 5000000000 against a limit of
// 2147483647. True converts to -1, not 1.
TEST(VarToLng, ConvertsRoundsHalvesToEvenAndNeverFails) {
    struct Case {
        QVariant in;
        int out;
    } cases[] = {
        {QStringLiteral("12"), 12},
        {QStringLiteral("abc"), 0},
        {QVariant(), 0},
        {QStringLiteral("2.5"), 2},
        {QStringLiteral("3.5"), 4},
        {QStringLiteral(" 7 "), 7},
        {-2.5, -2},
        {QStringLiteral("1e20"), 0},
        {QString(), 0},
        {true, -1},
        {qint64(5000000000LL), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(VarToLng(c.in), c.out) << c.in.toString().toStdString();
}

TEST(VarToDblAndStr, NullAndTextConversions) {
    EXPECT_DOUBLE_EQ(VarToDbl(QStringLiteral("3.25")), 3.25);
    EXPECT_DOUBLE_EQ(VarToDbl(QStringLiteral("x")), 0);
    EXPECT_DOUBLE_EQ(VarToDbl(QVariant()), 0);
    EXPECT_EQ(VarToStr(QVariant()), QString());
    EXPECT_EQ(VarToStr(QVariant(QString())), QString());
    EXPECT_EQ(VarToStr(12), QStringLiteral("12"));
    EXPECT_EQ(VarToStr(QDate(2026, 3, 9)), QStringLiteral("2026-03-09"));
}

// The number of fills is the missing length, counted once: "1" to width 3 lacks 2, so "ab" is put
// in front twice and the result is 5 long. Text already longer than the width is not cut.
TEST(PadLeft, FillsInFrontWithTheCountFixedOnce) {
    EXPECT_EQ(PadLeft(QStringLiteral("12"), 5, QStringLiteral("0")), QStringLiteral("00012"));
    EXPECT_EQ(PadLeft(QStringLiteral("abc"), 2, QStringLiteral("0")), QStringLiteral("abc"));
    EXPECT_EQ(PadLeft(QString(), 3, QStringLiteral(" ")), QStringLiteral("   "));
    EXPECT_EQ(PadLeft(QStringLiteral("1"), 3, QStringLiteral("ab")), QStringLiteral("abab1"));
}

TEST(ReadToolbarStyle, CapitalTGivesOneOtherValuesTwoMissingOne) {
    QTemporaryDir dir;
    // Declared after the directory, so the settings are written out and closed before the
    // directory is removed.
    QSettings settings(dir.filePath("style.ini"), QSettings::IniFormat);
    // Has to come before the loop, which writes the key; a missing key gives 1 while a stored
    // empty value gives 2.
    EXPECT_EQ(ReadToolbarStyleFrom(settings), 1);
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("Toolbar"), 1},
        {QStringLiteral("toolbar"), 2},
        {QStringLiteral("X"), 2},
        {QString(), 2},
        {QStringLiteral("T") + QString(200, QLatin1Char('x')), 1},
    };
    for (const auto& [value, style] : cases) {
        settings.setValue(kToolbarStyleKey, value);
        EXPECT_EQ(ReadToolbarStyleFrom(settings), style) << value.toStdString();
    }
}

// 17 * 15 is 255, but 200000000 * 15 is 3000000000, more than an int holds, so it raises instead
// of wrapping round.
TEST(Twips, FifteenAPixelAndOverflowRaises) {
    EXPECT_EQ(PixelsToTwips(17), 255);
    EXPECT_THROW(PixelsToTwips(200000000), ComponentError);
    ScriptedUi ui;
    ComponentContext context{ui};
    context.SetScrollBarPixels(16);
    EXPECT_EQ(context.ScrollBarThickness(), 240);
}

// A range of 0 to 100 is taken as never set and shows no bar, although the smaller 0 to 50 does.
// Equal ends leave nothing to scroll.
TEST(ScrollBars, NoneAndNeverSetRangesMeanNoBar) {
    EXPECT_FALSE(ShowsScrollBar(0, 0));
    EXPECT_FALSE(ShowsScrollBar(0, 100));
    EXPECT_TRUE(ShowsScrollBar(0, 101));
    EXPECT_TRUE(ShowsScrollBar(0, 50));
    EXPECT_FALSE(ShowsScrollBar(5, 5));
}

TEST(ScrollBars, GridRangesFollowTheSameRule) {
    controls::Grid grid(QStringLiteral("sgTest"));
    grid.SetScrollRanges({0, 0}, {0, 100});
    EXPECT_FALSE(HasHorizontalScrollBar(grid));
    EXPECT_FALSE(HasVerticalScrollBar(grid));
    grid.SetScrollRanges({0, 40}, {0, 250});
    EXPECT_TRUE(HasHorizontalScrollBar(grid));
    EXPECT_TRUE(HasVerticalScrollBar(grid));
}

namespace {
// Answers a path made from the number, so a test can tell which picture was asked for; 999 stands
// for one the host lacks.
class NumberedPictures : public ImageLibrary {
public:
    QString GetPicture(int id) override {
        if (id == 999) RaiseError(QStringLiteral("没有图片999"));
        return QStringLiteral(":/icons/%1.svg").arg(id);
    }
};
}  // namespace

TEST(AddToolbarImage, AddsTheHostPictureUnderIndexAndKeyAndPassesErrorsOn) {
    NumberedPictures pictures;
    controls::ImageList images(QStringLiteral("ImageList1"));
    std::int16_t index = 1, id = 314, badId = 999;
    QString key = QStringLiteral("tlbPrint");
    AddToolbarImage(pictures, images, index, key, id);
    ASSERT_EQ(images.ListImages.Count(), 1);
    EXPECT_EQ(images.ListImages.Find(key)->Picture, QStringLiteral(":/icons/314.svg"));
    QString other = QStringLiteral("tlbExit");
    EXPECT_THROW(AddToolbarImage(pictures, images, index, other, badId), ComponentError);
}
