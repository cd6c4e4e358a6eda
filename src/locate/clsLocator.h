#pragma once

#include <memory>

#include "locate/clsColumnSet.h"
#include "locate/clsLocateOption.h"

namespace tessarin {

// What the find dialog drives: a search prepared by InitLocator, then one hit per LocateNext.
// On its own it finds nothing.
class clsLocator {
public:
    virtual ~clsLocator() = default;

    // Prepares a new search; the next LocateNext gives its first hit.
    virtual void InitLocator(std::shared_ptr<clsColumnSet> columnSet,
                             std::shared_ptr<clsLocateOption> locOption) {}
    // Finds and selects the next hit; false once the search has reached its end.
    virtual bool LocateNext() { return false; }
};

}  // namespace tessarin
