/*
 * Checks how clicks travel through a Toolbar and through a WindowToolbar bound to it, and how an
 * ImageList orders and finds its pictures. The fixture fills one toolbar with three buttons and a
 * separator and records the two event paths in separate lists, so a test can tell which control
 * reacted. The window toolbar works from its own copy of the buttons, which must be synced after
 * the toolbar changes.
 */
#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

#include "controls/ImageList.h"
#include "controls/Toolbar.h"
#include "controls/WindowToolbar.h"
#include "core/ComponentError.h"

namespace tessarin::controls {
namespace {

class ToolbarTest : public ::testing::Test {
protected:
    ToolbarTest() {
        toolbar.AddButton(QStringLiteral("tlbPrint"), QStringLiteral("打印"));
        toolbar.AddSeparator();
        // AddButton returns a reference to the stored button, so this disables the button in the
        // toolbar itself.
        toolbar.AddButton(QStringLiteral("tlbSave"), QStringLiteral("保存")).Enabled = false;
        toolbar.AddButton(QStringLiteral("tlbExit"), QStringLiteral("退出"));
        toolbar.ButtonClick = [this](const ToolbarButton& b) { clicked << b.Key; };
        windowBar.ButtonEvent = [this](int kind, const QString& key, const QString& other) {
            // An event is recorded as kind:key:other, so kind 0 for the save button with an empty
            // third part reads "0:tlbSave:".
            events << QStringLiteral("%1:%2:%3").arg(kind).arg(key, other);
        };
    }
    Toolbar toolbar{QStringLiteral("Toolbar1")};
    WindowToolbar windowBar{QStringLiteral("windowBar")};
    QStringList clicked;
    QStringList events;
};

TEST_F(ToolbarTest, ClickRaisesButtonClickOnlyForPressableButtons) {
    EXPECT_TRUE(toolbar.UserClick(QStringLiteral("tlbPrint")));
    EXPECT_FALSE(toolbar.UserClick(QStringLiteral("tlbSave")));
    toolbar.Button(QStringLiteral("tlbExit")).Visible = false;
    EXPECT_FALSE(toolbar.UserClick(QStringLiteral("tlbExit")));
    // A click on an unknown key just answers false, while asking for that button with Button()
    // throws.
    EXPECT_FALSE(toolbar.UserClick(QStringLiteral("tlbNone")));
    EXPECT_FALSE(toolbar.UserClick(QString()));
    EXPECT_EQ(clicked, QStringList{"tlbPrint"});
    EXPECT_THROW(toolbar.Button(QStringLiteral("tlbNone")), ComponentError);
    // Keys are unique within a toolbar, so a second button with this one is refused.
    EXPECT_THROW(toolbar.AddButton(QStringLiteral("tlbPrint"), {}), ComponentError);
}

TEST_F(ToolbarTest, WindowToolbarDispatchesFromItsMirrorUntilSynced) {
    windowBar.BindToolbar(toolbar);
    // The separator is mirrored too: three buttons and one separator make four.
    EXPECT_EQ(windowBar.Mirror().size(), 4u);
    EXPECT_FALSE(windowBar.UserClick(QStringLiteral("tlbSave")));

    // This changes the toolbar's button only; the mirror keeps the disabled state until
    // SyncButtons copies it again.
    toolbar.Button(QStringLiteral("tlbSave")).Enabled = true;
    EXPECT_FALSE(windowBar.UserClick(QStringLiteral("tlbSave")));  // mirror not refreshed yet
    windowBar.SyncButtons();
    EXPECT_EQ(windowBar.SyncCount(), 1);
    EXPECT_TRUE(windowBar.UserClick(QStringLiteral("tlbSave")));
    // One event for three clicks, since the two refused ones raised nothing.
    EXPECT_EQ(events, QStringList{"0:tlbSave:"});
    EXPECT_TRUE(clicked.isEmpty());  // the window runs its dispatch from ButtonEvent
}

TEST(ImageListTest, AddCountAndLookupByKey) {
    ImageList images(QStringLiteral("ImageList1"));
    images.ListImages.Add(1, QStringLiteral("tlbPrint"), QStringLiteral(":/314.png"));
    images.ListImages.Add(2, QString(), QStringLiteral(":/314.png"));
    images.ListImages.Add(3, QString(), QStringLiteral(":/314.png"));  // empty keys may repeat
    // Positions count from 1, and adding at a place already taken inserts there: this image
    // becomes the first and the print image moves back, still found by its key.
    images.ListImages.Add(1, QStringLiteral("tlbAdd"), QStringLiteral(":/323.png"));
    EXPECT_EQ(images.ListImages.Count(), 4);
    EXPECT_EQ(images.ListImages.Item(1).Key, QStringLiteral("tlbAdd"));
    ASSERT_NE(images.ListImages.Find(QStringLiteral("tlbPrint")), nullptr);
    EXPECT_EQ(images.ListImages.Find(QStringLiteral("tlbPrint"))->Picture,
              QStringLiteral(":/314.png"));
    // Find answers null for an unknown key instead of throwing, so callers must test the result.
    EXPECT_EQ(images.ListImages.Find(QStringLiteral("tlbExit")), nullptr);
    EXPECT_THROW(images.ListImages.Add(0, QStringLiteral("tlbAdd"), {}), ComponentError);
    // Four images are held, so 9 lies beyond the end and cannot take a new one.
    EXPECT_THROW(images.ListImages.Add(9, QStringLiteral("x"), {}), ComponentError);
    images.ListImages.Clear();
    EXPECT_EQ(images.ListImages.Count(), 0);
}

}  // namespace
}  // namespace tessarin::controls
