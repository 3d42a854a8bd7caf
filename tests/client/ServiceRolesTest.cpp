// A services struct that holds roles cannot be built without them: the
// compiler refuses it, so no component of the client runs with a role left
// out.
#include <gtest/gtest.h>

#include "client/ClientRoles.h"
#include "shop/products/PopupDiamondBalance.h"

namespace tavor {
namespace {

template <class Services>
concept BuildsWithoutItsRoles = requires { Services{}; };

static_assert(!BuildsWithoutItsRoles<PopupDiamondBalance::Services>);

TEST(ServiceRolesTest, TheClientsIndicatorDoesNothingWhileNoRootIsBound) {
    BindIndicatorRole(nullptr);
    Roles().indicator.Show(INDICATOR_TYPE::MINI);
    EXPECT_FALSE(Roles().indicator.IsShown());
    Roles().indicator.Hide();
}

}  // namespace
}  // namespace tavor
