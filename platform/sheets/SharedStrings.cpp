/*
 * Keeps texts end to end as UTF-8 in a temporary file and finds them again by their start offsets.
 * Numbers follow the order of Add.
 */
#include "sheets/SharedStrings.h"

#include "core/ComponentError.h"

namespace tessarin::sheets {

void SharedStrings::Add(const QString& text) {
    if (!file_.isOpen() && !file_.open())
        throw ComponentError(QStringLiteral("Import"),
                             QStringLiteral("不能建立读取工作簿用的临时文件"));
    const QByteArray utf8 = text.toUtf8();
    // At moves the same file position, so writing must return to the end.
    file_.seek(end_);
    if (file_.write(utf8) != utf8.size())
        throw ComponentError(QStringLiteral("Import"),
                             QStringLiteral("不能写入读取工作簿用的临时文件"));
    starts_.push_back(end_);
    end_ += utf8.size();
}

QString SharedStrings::At(qsizetype index) {
    if (index < 0 || index >= Size()) return {};
    const qint64 start = starts_[std::size_t(index)];
    // The last text has no successor and ends at end_.
    const qint64 end = index + 1 < Size() ? starts_[std::size_t(index) + 1] : end_;
    file_.seek(start);
    return QString::fromUtf8(file_.read(end - start));
}

}  // namespace tessarin::sheets
