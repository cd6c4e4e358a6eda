#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "capi/tessarin.h"
#include "host/StandInLogin.h"
#include "ormalind/ServiceRoot.h"

// What the opaque handles hold.
struct tsr_account {
    std::unique_ptr<tessarin::host::StandInLogin> login;
    tessarin::ormalind::ServiceRoot root;
};

// Rows of texts with named columns, held as UTF-8 for the caller to read in place.
struct tsr_list {
    std::vector<QByteArray> columns;
    std::vector<std::vector<QByteArray>> rows;

    void AddColumn(const QString& name) { columns.push_back(name.toUtf8()); }
    std::vector<QByteArray>& AddRow() { return rows.emplace_back(columns.size()); }
};

namespace tessarin::capi {

// The handles handed out and not yet given back; anything else is refused as a bad handle
// without being read.
void Register(const void* handle);
void Unregister(const void* handle);
tsr_account& LiveAccount(tsr_account* account);
const tsr_list& LiveList(const tsr_list* list);

}  // namespace tessarin::capi
