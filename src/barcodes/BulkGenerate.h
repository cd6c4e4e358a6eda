#pragma once

#include <QString>

#include "barcodes/BarCodeComposer.h"

namespace tessarin::barcodes {

// Asks how many barcodes of the composer's values to make, makes them with consecutive serial
// numbers while showing progress, and tells how many were stored. A cancel, or a failure half
// way, keeps the barcodes stored so far and says how many they are. Nothing is asked unless a
// stock item with its rule and values is current.
void GenerateMany(Ui& ui, const BarCodeComposer& composer, ormalind::BarCodeSetManager& barCodes,
                  const QString& caption);

}  // namespace tessarin::barcodes
