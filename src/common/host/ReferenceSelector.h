#pragma once

#include <QString>

#include "common/host/AccountInfo.h"
#include "common/host/Record.h"
#include "core/Export.h"

namespace tessarin {

class Ui;

// The host's pick-list dialog. Set up from one read-only query with comma-separated captions,
// or from a host list kind with a condition; Show lets the user choose through the window's Ui.
// A query or condition that carries a second statement or a write is refused with an error.
class TESSARIN_EXPORT ReferenceSelector {
public:
    virtual ~ReferenceSelector() = default;
    virtual void InitSelector(AccountInfo& account) = 0;
    virtual bool Prepare(int multiSelect, int flags) = 0;
    virtual bool SetupBySql(const QString& sql, const QString& captions) = 0;
    // kinds: "inventoryclass", "vendor", "warehouse", "position", "computationunit"
    virtual bool SetupByKind(const QString& kind, const QString& condition) = 0;
    virtual void Show(Ui& ui) = 0;
    // The chosen row, or nullptr when the user chose none.
    virtual const Record* Selection() const = 0;
};

}  // namespace tessarin
