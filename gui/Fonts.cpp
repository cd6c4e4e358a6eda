#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tessarin::gui {

namespace {
const QString kSans = QStringLiteral("Noto Sans CJK SC");
const QString kSerif = QStringLiteral("Noto Serif CJK SC");

// The faces of printed documents. Their character maps give every Chinese glyph one
// character only: the Noto CJK faces map the Kangxi radicals (U+2F00 ...) to the glyphs of
// the ideographs 日, 水, 生, ..., and a PDF's text layer then gives back the radicals.
const QString kPrintSong = QStringLiteral("AR PL UMing CN");
const QString kPrintKai = QStringLiteral("AR PL UKai CN");
const QString kPrintHei = QStringLiteral("WenQuanYi Micro Hei");

bool StartsWithAny(const QString& name, const QStringList& prefixes) {
    for (const QString& p : prefixes)
        if (name.startsWith(p, Qt::CaseInsensitive)) return true;
    return false;
}

bool IsKaiName(const QString& name) {
    return StartsWithAny(name, {QStringLiteral("楷体"), QStringLiteral("KaiTi")});
}

bool IsSerifChineseName(const QString& name) {
    return IsKaiName(name) ||
           StartsWithAny(name, {QStringLiteral("宋体"), QStringLiteral("新宋体"),
                                QStringLiteral("仿宋"), QStringLiteral("SimSun"),
                                QStringLiteral("NSimSun"), QStringLiteral("FangSong")});
}

// The first of the families that the system has, else the last.
QString Available(const QStringList& families) {
    for (const QString& f : families)
        if (QFontDatabase::hasFamily(f)) return f;
    return families.constLast();
}
}  // namespace

QString FamilyFor(const QString& fontName) {
    const QString name = fontName.trimmed();
    if (IsSerifChineseName(name)) return kSerif;
    if (name.isEmpty() || !QFontDatabase::hasFamily(name)) return kSans;
    return name;
}

QString PrintFamilyFor(const QString& fontName) {
    const QString name = fontName.trimmed();
    if (IsKaiName(name)) return Available({kPrintKai, kPrintSong, kPrintHei, kSerif});
    if (IsSerifChineseName(name)) return Available({kPrintSong, kPrintHei, kSerif});
    return Available({kPrintHei, kSans});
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
    // Letters and digits come from a Latin face before the Chinese one: in a PDF, digits drawn
    // with a Chinese face inside Latin words may lose their text (a copy or search misses them).
    const QString family = PrintFamilyFor(name);
    const QString latin = IsSerifChineseName(name.trimmed()) ? QStringLiteral("DejaVu Serif")
                                                             : QStringLiteral("DejaVu Sans");
    QFont f(family);
    if (QFontDatabase::hasFamily(latin)) f.setFamilies({latin, family});
    f.setPointSizeF(pointSize > 0 ? pointSize : 10.5);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Unhinted outlines measure alike at every resolution: what fits when laid out fits printed.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

}  // namespace tessarin::gui
