/*
 * Builds filter text and prepares host pick-list dialogs.
 */
#include "common/Conditions.h"

#include "common/Helpers.h"
#include "common/host/LoginSession.h"

namespace tessarin {

void AddCondition(QString& filter, const QString& condition) {
    if (condition.trimmed().isEmpty()) return;
    // The parentheses keep an inner "or" contained: a=1 followed by b=2 or c=3 gives (a=1) and
    // (b=2 or c=3).
    if (filter.isEmpty())
        filter = u'(' + condition + u')';
    else
        filter += QStringLiteral(" and (") + condition + u')';
}

std::unique_ptr<ReferenceSelector> NewReferenceSelector(LoginSession& login) {
    auto selector = login.NewReferenceSelector();
    Assert(selector != nullptr, QStringLiteral("不能创建参照对象"));
    selector->InitSelector(login.AccountInfo());
    return selector;
}

}  // namespace tessarin
