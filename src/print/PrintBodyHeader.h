#pragma once

#include <QString>

#include "controls/Control.h"

namespace tessarin {

// A grouped column header for printing: header cells, each over one grid column or over a
// run of grid columns under a common caption.
class PrintBodyHeader {
public:
    virtual ~PrintBodyHeader() = default;
    virtual int ColsEx() const = 0;  // number of header cells
    // The first and last grid column under header cell i.
    virtual void GetColRel(int i, int& first, int& last) const = 0;
    virtual QString ColText(int col) const = 0;  // caption of grid column col
    virtual QString ColTextEx(int i) const = 0;  // caption of header cell i
    virtual int Height() const = 0;              // twips
    virtual controls::Font Font() const = 0;
};

}  // namespace tessarin
