#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "controls/Grid.h"

namespace tessarin::controls::testing {

// A grid of 5 rows and 4 columns (one fixed row, one fixed column) that records its events.
class GridTest : public ::testing::Test {
protected:
    GridTest() {
        grid.SetRows(5);
        grid.SetCols(4);
        grid.EnterCell = [this] {
            entered.append(QStringLiteral("%1,%2").arg(grid.Row()).arg(grid.Col()));
        };
    }

    Grid grid{QStringLiteral("sgTest")};
    QStringList entered;  // "row,col" of every EnterCell
};

}  // namespace tessarin::controls::testing
