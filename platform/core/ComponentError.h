#pragma once

#include <QString>
#include <stdexcept>

#include "core/Export.h"

namespace tessarin {

// What kind of failure an error is, for callers that act on it rather than only show it.
enum class ErrorKind {
    Failure,  // anything else: the description says what
    Unique,   // a value that must be unique already exists
    Locked,   // another connection held a lock too long, a deadlock, or a transaction went on
              // from what somebody changed since: the work may run again, reading afresh
    Usage,    // a program was called with wrong arguments
};

// The one error type of Tessarin. Windows show it by its description; the entry class hands
// it to the host. Lower layers (database, host stand-in, barcode server) raise it too, with
// their own source, so that every refusal reaches the user as the same kind of message.
class TESSARIN_EXPORT ComponentError : public std::runtime_error {
public:
    static constexpr int kNumber = -2147220503;  // 0x800403E9

    ComponentError(QString source, QString description)
        : ComponentError(ErrorKind::Failure, std::move(source), std::move(description)) {}
    ComponentError(ErrorKind kind, QString source, QString description)
        : std::runtime_error(description.toStdString()),
          kind_(kind),
          source_(std::move(source)),
          description_(std::move(description)) {}

    int Number() const { return kNumber; }
    ErrorKind Kind() const { return kind_; }
    const QString& Source() const { return source_; }
    const QString& Description() const { return description_; }

private:
    ErrorKind kind_;
    QString source_;
    QString description_;
};

// The description of any exception, as a window shows it.
inline QString DescriptionOf(const std::exception& e) {
    if (auto* c = dynamic_cast<const ComponentError*>(&e)) return c->Description();
    return QString::fromStdString(e.what());
}

}  // namespace tessarin
