/*
 * Checks on the instantiated database backends that the company name comes from the account row,
 * and that a NULL in cUnitName raises ComponentError rather than passing as an empty name.
 */
#include <gtest/gtest.h>

#include "common/Helpers.h"
#include "core/ComponentError.h"
#include "db/Connection.h"
#include "support/DemoAccount.h"

using namespace tessarin;

namespace {

class CompanyName : public test::DemoAccountTest {};

TEST_P(CompanyName, ReadsTheAccountRowAndRefusesANullName) {
    EXPECT_EQ(GetCompanyName(Login()), db::demo::kCompanyName);

    Db().Execute(
        QStringLiteral("UPDATE HalvicSystem.Qm_Account SET cUnitName = NULL WHERE cAcc_Id = ?"),
        {db::demo::kAccountId});
    EXPECT_THROW(GetCompanyName(Login()), ComponentError);
}

TESSARIN_INSTANTIATE_BACKENDS(CompanyName);

}  // namespace
