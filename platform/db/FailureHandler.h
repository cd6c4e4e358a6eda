#pragma once

#include <functional>

#include "core/ComponentError.h"

namespace tessarin::db {

// What a caller makes of a statement's failure: it may raise an error of its own instead;
// when it returns, the failure itself is raised.
using FailureHandler = std::function<void(const ComponentError&)>;

// Runs work, handing its failure to onFailure first.
inline void HandingFailure(const std::function<void()>& work, const FailureHandler& onFailure) {
    try {
        work();
    } catch (const ComponentError& e) {
        onFailure(e);
        throw;
    }
}

}  // namespace tessarin::db
