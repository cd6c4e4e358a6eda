/*
 * Keeps the marks in a plain list searched by trimmed text, so outer blanks never make a second
 * entry of one barcode.
 */
#include "barcodes/PickedBarCodes.h"

namespace tessarin::barcodes {

int PickedBarCodes::IndexOf(const QString& barCode) const {
    const QString key = barCode.trimmed();
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i].trimmed() == key) return i;
    return -1;
}

void PickedBarCodes::Add(const QString& barCode) {
    if (IndexOf(barCode) < 0) items_ << barCode;
}

void PickedBarCodes::Remove(const QString& barCode) {
    const int at = IndexOf(barCode);
    if (at >= 0) items_.removeAt(at);
}

bool PickedBarCodes::IsPicked(const QString& barCode) const {
    // The blank test is needed because IndexOf would match a stored blank text.
    return !barCode.trimmed().isEmpty() && IndexOf(barCode) >= 0;
}

}  // namespace tessarin::barcodes
