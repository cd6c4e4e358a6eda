#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace tessarin {

// Why a file could not be written, in words for the user: its folder missing, no right to
// write it, or a failure while writing. The system's own words (often English) follow on a
// line of their own.
inline QString WriteFailureReason(const QString& path, const QString& systemText) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    QString reason;
    if (!folder.isDir())
        reason = QStringLiteral("文件夹“%1”不存在")
                     .arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    else if (file.isDir())
        reason = QStringLiteral("这个名字是一个文件夹");
    else if (file.exists() ? !file.isWritable() : !folder.isWritable())
        reason = QStringLiteral("没有写入的权限");
    else
        reason = QStringLiteral("写入时出错，可能磁盘已满或者文件正被其他程序使用");
    const QString detail = systemText.trimmed();
    return detail.isEmpty() ? reason : reason + QStringLiteral("\n系统的信息：") + detail;
}

}  // namespace tessarin
