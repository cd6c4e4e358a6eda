#pragma once

#include <QString>
#include <memory>

namespace tessarin {

class LoginSession;
class ReferenceSelector;

// Adds one condition in parentheses to a filter, joined by " and "; a blank condition adds
// nothing.
void AddCondition(QString& filter, const QString& condition);

// A pick-list dialog of the host, initialised with the login's account.
std::unique_ptr<ReferenceSelector> NewReferenceSelector(LoginSession& login);

}  // namespace tessarin
