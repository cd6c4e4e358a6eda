/*
 * Joins a barcode's segments, in their stored order, into one text.
 */
#include "ormalind/BarCodeParts.h"

namespace tessarin::ormalind {

QString BarCodeParts::Text() const {
    QString text;
    for (const auto& part : Items) text += part.value;
    return text;
}

}  // namespace tessarin::ormalind
