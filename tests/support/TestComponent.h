#pragma once

#include "common/ComponentContext.h"
#include "entry/clsTessarin.h"
#include "host/StandInImageLibrary.h"

namespace tessarin {

// The component a test drives: its windows ask through the test's Ui and draw the stand-in
// host's pictures. Each test has its own, so nothing carries over from another test.
class TestComponent : public clsTessarin {
public:
    explicit TestComponent(Ui& ui, PrintControlFactory printControls = {}) : clsTessarin(ui) {
        SetImageLibraryFactory(host::StandInImageLibraryFactory());
        SetPrintControlFactory(std::move(printControls));
    }
};

}  // namespace tessarin
