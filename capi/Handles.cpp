/*
 * Keeps the addresses of the handles in circulation in one set, shared by accounts and lists and
 * guarded by one lock. A handle is looked up there before it is turned into a reference, and an
 * address not in the set raises CallRefusal.
 */
#include "capi/Handles.h"

#include <mutex>
#include <unordered_set>

#include "capi/CallGuard.h"

namespace tessarin::capi {

namespace {

std::mutex registryLock;
std::unordered_set<const void*>& Registry() {
    static std::unordered_set<const void*> handles;
    return handles;
}

void RequireLive(const void* handle, const char* what) {
    std::lock_guard<std::mutex> guard(registryLock);
    if (handle == nullptr || !Registry().contains(handle))
        throw CallRefusal{TSR_BAD_HANDLE,
                          QStringLiteral("%1句柄无效：为空、已经关闭或者不是本库给出的")
                              .arg(QString::fromUtf8(what))};
}

}  // namespace

void Register(const void* handle) {
    std::lock_guard<std::mutex> guard(registryLock);
    Registry().insert(handle);
}

void Unregister(const void* handle) {
    std::lock_guard<std::mutex> guard(registryLock);
    // Erasing an address that is not in the set does nothing.
    Registry().erase(handle);
}

tsr_account& LiveAccount(tsr_account* account) {
    RequireLive(account, "账套");
    return *account;
}

const tsr_list& LiveList(const tsr_list* list) {
    RequireLive(list, "列表");
    return *list;
}

}  // namespace tessarin::capi
