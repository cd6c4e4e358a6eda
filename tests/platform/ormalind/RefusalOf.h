#pragma once

#include <QString>
#include <functional>

#include "core/ComponentError.h"

namespace tessarin::ormalind::test {

// The description of the ComponentError the work raises, or "<none>" when it raises nothing.
inline QString RefusalOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const ComponentError& e) {
        return e.Description();
    }
    return QStringLiteral("<none>");
}

}  // namespace tessarin::ormalind::test
