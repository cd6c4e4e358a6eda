// The scripted Ui itself: what it reports, and keys posted as the desktop front end posts them.
#include <gtest/gtest.h>

#include "common/ComponentContext.h"
#include "common/Form.h"
#include "core/Keys.h"
#include "support/ScriptedUi.h"

namespace tessarin {
namespace {

// Keeps the codes of the keys that reach the form, in order of arrival. It drops the shift
// argument and leaves keyCode as it came.
class KeyLog : public Form {
public:
    explicit KeyLog(ComponentContext& context) : Form(context, QStringLiteral("frmKeyLog")) {}
    QList<int> keys;

protected:
    void Form_KeyDown(int& keyCode, int) override { keys << keyCode; }
};

// Leaves one unused item of each kind. The inner block ends the life of ui, which is when the
// leftovers are reported, so failures is declared outside it and outlives the handler that writes
// to it.
TEST(ScriptedUi, WhatWasQueuedAndNeverUsedFailsTheTest) {
    QStringList failures;
    {
        ScriptedUi ui;
        ui.SetFailureHandler([&](const QString& text) { failures << text; });
        ui.Answer(MsgAnswer::Yes);
        ui.AnswerPickRow(0);
        ui.AnswerFile(QStringLiteral("/tmp/规则.xlsx"));
        ui.OnShow<KeyLog>([](KeyLog& f) { f.Unload(); });
    }
    // Stops here on a wrong count, because the lines below index the list.
    ASSERT_EQ(failures.size(), 4) << failures.join(u'\n').toStdString();
    EXPECT_TRUE(failures[0].startsWith("queued answer never asked for"));
    EXPECT_TRUE(failures[1].contains("pick list"));
    EXPECT_TRUE(failures[2].contains("/tmp/规则.xlsx"));
    EXPECT_TRUE(failures[3].startsWith("script for a form that never opened"));
}

TEST(ScriptedUi, APostedKeyArrivesWhenTheEventLoopRunsAndOnlyWhileTheFormIsShown) {
    ScriptedUi ui;
    ComponentContext context{ui};
    ui.SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    KeyLog form{context};
    ui.PostKey(form, keys::F1, 0);  // not shown: dropped
    ui.OnShow<KeyLog>([&](KeyLog& f) {
        ui.PostKey(f, keys::F2, 0);
        EXPECT_TRUE(f.keys.isEmpty());
        ui.MsgBox(QStringLiteral("已保存"), MsgButtons::Ok, kBoxTitle);  // a box's loop runs
        EXPECT_EQ(f.keys, QList<int>{keys::F2});
        // F3 is still waiting when Unload takes the form away, so the final list holds F2 alone.
        ui.PostKey(f, keys::F3, 0);
        f.Unload();
    });
    form.ShowModal();
    EXPECT_EQ(form.keys, QList<int>{keys::F2});
}

}  // namespace
}  // namespace tessarin
