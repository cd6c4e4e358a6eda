#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "db/FailureHandler.h"
#include "db/RowSource.h"

namespace tessarin::db {

// One open connection of one backend, behind Connection. The project's own statements run as
// they are written (prepared once per connection and text); a statement handed in from outside
// is held to one read-only query that reads only the tables named.
class Session {
public:
    virtual ~Session() = default;

    virtual std::unique_ptr<RowSource> Query(const QString& sql, const QVariantList& params) = 0;
    virtual std::unique_ptr<RowSource> QueryHandedIn(const QString& sql, const QStringList& tables,
                                                     const QVariantList& params) = 0;
    virtual int Execute(const QString& sql, const QVariantList& params) = 0;
    // See Connection::ExecuteLater; a backend that gains nothing by holding a write back runs
    // it at once.
    virtual void ExecuteLater(const QString& sql, const QVariantList& params,
                              const FailureHandler& onFailure) {
        HandingFailure([&] { Execute(sql, params); }, onFailure);
    }

    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;

    virtual void SetLockTimeout(int milliseconds) = 0;
    virtual void SetHandedInTimeout(int milliseconds) = 0;
    // Whether a streaming result must be read to its end before another statement runs.
    virtual bool OneStreamAtATime() const = 0;
};

}  // namespace tessarin::db
