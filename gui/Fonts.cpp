#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tessarin::gui {

namespace {
const QString kSans = QStringLiteral("Noto Sans CJK SC");
const QString kSerif = QStringLiteral("Noto Serif CJK SC");

bool IsSerifChineseName(const QString& name) {
    static const QStringList serif = {QStringLiteral("宋体"),   QStringLiteral("新宋体"),
                                      QStringLiteral("楷体"),   QStringLiteral("仿宋"),
                                      QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                                      QStringLiteral("KaiTi"),  QStringLiteral("FangSong")};
    for (const QString& s : serif)
        if (name.startsWith(s, Qt::CaseInsensitive)) return true;
    return false;
}
}  // namespace

QString FamilyFor(const QString& fontName) {
    const QString name = fontName.trimmed();
    if (IsSerifChineseName(name)) return kSerif;
    if (name.isEmpty() || !QFontDatabase::hasFamily(name)) return kSans;
    return name;
}

QFont ScreenFont(const controls::Font& font) {
    // On screen the sans face reads better at small sizes, whatever Chinese face was designed.
    QString family = FamilyFor(font.Name);
    if (family == kSerif) family = kSans;
    QFont f(family);
    f.setPointSizeF(font.Size > 0 ? font.Size : 9);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    return f;
}

QFont DocumentFont(const QString& name, double pointSize, bool bold, bool italic, bool underline) {
    // Letters and digits come from a Latin face before the CJK one: in a PDF, digits drawn
    // with the CJK face inside Latin words lose their text (a copy or search misses them).
    const QString family = FamilyFor(name);
    QFont f(family);
    const QString latin = family == kSerif  ? QStringLiteral("DejaVu Serif")
                          : family == kSans ? QStringLiteral("DejaVu Sans")
                                            : QString();
    if (!latin.isEmpty() && QFontDatabase::hasFamily(latin)) f.setFamilies({latin, family});
    f.setPointSizeF(pointSize > 0 ? pointSize : 10.5);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

}  // namespace tessarin::gui
