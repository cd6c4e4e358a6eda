#pragma once

#include <QString>
#include <optional>

#include "common/Ui.h"
#include "common/host/ReferenceSelector.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::host {

// The host's pick-list dialog: the set-up runs exactly one read-only query and keeps its rows;
// Show offers them through the Ui it is given (ShowPickList).
class StandInReferenceSelector : public ReferenceSelector {
public:
    explicit StandInReferenceSelector(db::Connection& connection) : connection_(connection) {}

    void InitSelector(AccountInfo& account) override { account_ = &account; }
    bool Prepare(int multiSelect, int flags) override;
    bool SetupBySql(const QString& sql, const QString& captions) override;
    bool SetupByKind(const QString& kind, const QString& condition) override;
    void Show(Ui& ui) override;
    const Record* Selection() const override;

    // The rows the last set-up found, as Show offers them.
    const PickList& List() const { return list_; }

private:
    void Load(const QString& sql, const QStringList& tables, const QStringList& captions,
              const QString& title);

    db::Connection& connection_;
    AccountInfo* account_ = nullptr;
    bool multiSelect_ = false;
    bool ready_ = false;
    PickList list_;
    std::vector<Record> records_;
    std::optional<Record> selection_;
};

}  // namespace tessarin::host
