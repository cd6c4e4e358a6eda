/*
 * Turns picture numbers into paths of SVG files. GetPicture finds the glyph's name in a fixed
 * table, and WrittenIcon writes its bytes from IconArt to a temporary folder on first use and
 * returns the same path from then on. The folder and the table are shared by all instances. An
 * unknown number, a folder that cannot be created or a failed write raises ComponentError.
 */
#include "host/StandInImageLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "core/ComponentError.h"
#include "host/IconArt.h"

namespace tessarin::host {

namespace {

// The folder the glyph files live in for the life of the process.
const QTemporaryDir& IconFolder() {
    // Created on the first call and removed when the static is destroyed at process exit, so a
    // returned path must not be kept beyond that.
    static const QTemporaryDir folder(
        QDir::temp().filePath(QStringLiteral("tessarin-icons-XXXXXX")));
    return folder;
}

QString WrittenIcon(const QString& name) {
    const QTemporaryDir& folder = IconFolder();
    if (!folder.isValid())
        throw ComponentError(QStringLiteral("Host"), QStringLiteral("不能创建图片临时目录"));
    const QString path = folder.filePath(name + QStringLiteral(".svg"));
    // Number 314 maps to "print" and so to print.svg; a second request for it ends here.
    if (QFile::exists(path)) return path;
    QFile file(path);
    // at throws std::out_of_range for a name without a glyph, so each name in PictureNames needs
    // an entry in IconArt.
    if (!file.open(QIODevice::WriteOnly) || file.write(IconArt().at(name)) < 0)
        throw ComponentError(QStringLiteral("Host"),
                             QStringLiteral("不能写入图片文件'%1'").arg(path));
    return path;
}

}  // namespace

const std::map<int, QString>& StandInImageLibrary::PictureNames() {
    static const std::map<int, QString> names = {
        {137, QStringLiteral("return")},     {150, QStringLiteral("rule")},
        {154, QStringLiteral("refresh")},    {217, QStringLiteral("columns")},
        {301, QStringLiteral("generate")},   {307, QStringLiteral("export")},
        {309, QStringLiteral("locate")},     {312, QStringLiteral("preview")},
        {314, QStringLiteral("print")},      {316, QStringLiteral("undo")},
        {323, QStringLiteral("add")},        {324, QStringLiteral("modify")},
        {326, QStringLiteral("delete")},     {327, QStringLiteral("abandon")},
        {331, QStringLiteral("search")},     {343, QStringLiteral("add-row")},
        {347, QStringLiteral("delete-row")}, {396, QStringLiteral("help")},
        {1118, QStringLiteral("exit")},      {1145, QStringLiteral("save")},
    };
    return names;
}

QString StandInImageLibrary::GetPicture(int pictureId) {
    const auto found = PictureNames().find(pictureId);
    if (found == PictureNames().end())
        throw ComponentError(QStringLiteral("Host"),
                             QStringLiteral("图片库中没有编号为%1的图片").arg(pictureId));
    return WrittenIcon(found->second);
}

ImageLibraryFactory StandInImageLibraryFactory() {
    return [] { return std::make_unique<StandInImageLibrary>(); };
}

}  // namespace tessarin::host
