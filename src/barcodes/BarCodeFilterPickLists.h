#pragma once

#include <QString>
#include <optional>

namespace tessarin {
class LoginSession;
}

namespace tessarin::barcodes {

// One field of the row the user chose in a host pick list, or none when the set-up failed or
// the user chose nothing. A null field reads as empty text.
std::optional<QString> PickFieldBySql(LoginSession& login, const QString& sql,
                                      const QString& captions, const QString& field);
std::optional<QString> PickFieldByKind(LoginSession& login, const QString& kind,
                                       const QString& condition, const QString& field);

}  // namespace tessarin::barcodes
