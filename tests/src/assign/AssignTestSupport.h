#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>

#include "assign/frmRuleAssign.h"
#include "host/StandInLogin.h"
#include "support/Backends.h"
#include "support/ScriptedUi.h"
#include "support/TestComponent.h"

namespace tessarin::test {

// A demo account with three rules (R01, R02 and one whose id and name hold apostrophes),
// no assignments yet, and a scripted user. Run() opens the window through the entry class.
class AssignWindowTest : public BackendTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<host::StandInLogin> LoginAs(const QString& user);
    // Opens the window as the user; the script acts in it and closes it (it is closed
    // afterwards if the script left it open).
    void Run(const QString& user, const std::function<void(frmRuleAssign&)>& script);
    void Run(LoginSession& login, const std::function<void(frmRuleAssign&)>& script);

    // Stores an assignment directly through the server library; answers its id.
    QString Seed(int kind, const QString& ruleId, const QString& code);
    // The rule id stored for a stock item or stock class code, empty when there is none.
    QString StoredRuleOf(const QString& column, const QString& code);
    int AssignmentCount();

    // Demo data found by query: two stock items in use, one discontinued, two leaf classes.
    QString item1, item1Name, item2, discontinued, class1, class1Name, class2;

    ScriptedUi ui;
    std::unique_ptr<TestComponent> component_;

private:
    std::unique_ptr<host::StandInLogin> seedLogin_;
};

// Every (text, buttons, title) shown, in order, as one readable text per box.
QStringList BoxesOf(const ScriptedUi& ui);
QString OkBox(const QString& text);

}  // namespace tessarin::test
