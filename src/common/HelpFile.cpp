/*
 * Keeps one help path in a function-local static, empty until SetHelpFile stores one.
 */
#include "common/HelpFile.h"

namespace tessarin {

namespace {
QString& Stored() {
    static QString file;
    return file;
}
}  // namespace

const QString& HelpFile() {
    return Stored();
}

void SetHelpFile(const QString& path) {
    Stored() = path;
}

}  // namespace tessarin
