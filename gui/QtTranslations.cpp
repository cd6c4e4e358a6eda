/*
 * Makes Chinese the default locale and installs Qt's base translation, which needs the application
 * object to exist already.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tessarin::gui {

QString InstallChineseQtTranslations() {
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    // Done before the load, so date and number formats are Chinese even when the translation file
    // is missing.
    QLocale::setDefault(chinese);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase holds the widgets and print support; the application owns the translator.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        // A translator that loaded nothing is not installed, so it is removed at once.
        delete translator;
        return QStringLiteral(
                   "找不到 Qt 的中文翻译（%1/qtbase_zh_CN.qm），Qt 自带的对话框将显示英文。")
            .arg(folder);
    }
    QCoreApplication::installTranslator(translator);
    return {};
}

}  // namespace tessarin::gui
