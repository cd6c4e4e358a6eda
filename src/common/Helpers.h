#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <cstdint>

#include "core/Assert.h"
#include "core/Export.h"

namespace tessarin {

class ImageLibrary;
class LoginSession;
namespace controls {
class Grid;
class ImageList;
}  // namespace controls

// Conversions of database and control values; a null or unconvertible value gives empty text
// or 0, never an error. VarToLng rounds halves to the even neighbour.
QString VarToStr(const QVariant& value);
double VarToDbl(const QVariant& value);
std::int32_t VarToLng(const QVariant& value);

// Puts the fill in front of the text (length - text length) times, counted once up front in
// 16-bit arithmetic; a longer text comes back unchanged.
QString PadLeft(const QString& text, std::int16_t length, const QString& fill);

// Adds the host's picture for the id to the image list under the index and key.
void AddToolbarImage(ImageLibrary& pictures, controls::ImageList& imageList, std::int16_t& index,
                     QString& key, std::int16_t& pictureId);

// Toolbar style: 1 when the setting "Toolbar Style" begins with a capital T (or is missing),
// 2 for any other value. The setting lives in the user's QSettings of organisation "Halvic",
// application "WF", key "V8.50/Appearance/Toolbar Style".
int ReadToolbarStyle();
int ReadToolbarStyleFrom(QSettings& settings);
inline const QString kToolbarStyleKey = QStringLiteral("V8.50/Appearance/Toolbar Style");

// The company name of the login's account (HalvicSystem.Qm_Account.cUnitName).
TESSARIN_EXPORT QString GetCompanyName(LoginSession& login);

// Geometry: twips::kPerPixel twips a pixel; a result outside 32 bits raises.
std::int32_t PixelsToTwips(std::int32_t pixels);

// A scroll range of 0..0 (none) and the never-set range 0..100 both mean no scroll bar.
bool ShowsScrollBar(int minimum, int maximum);
bool HasHorizontalScrollBar(const controls::Grid& grid);
bool HasVerticalScrollBar(const controls::Grid& grid);

}  // namespace tessarin
