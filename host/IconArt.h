#pragma once

#include <QByteArray>
#include <QString>
#include <map>

namespace tessarin::host {

// The stand-in host's toolbar pictures: small flat SVG glyphs, by file name.
const std::map<QString, QByteArray>& IconArt();

}  // namespace tessarin::host
