/*
 * Reads a CSV file one row at a time. The constructor goes through the whole file once to choose
 * the encoding and rewinds it; Next then splits the characters that Fill decodes in chunks. The
 * buffer and the position in it outlast each call, so a row, a quoted field or a line end may run
 * across chunks.
 */
#include "sheets/CsvReader.h"

#include <QDir>

#include "core/ComponentError.h"

namespace tessarin::sheets {

namespace {

constexpr qint64 kChunk = 64 * 1024;
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

[[noreturn]] void CannotRead(const QString& path, const QString& why) {
    throw ComponentError(
        QStringLiteral("Import"),
        QStringLiteral("不能读取文件“%1”：%2").arg(QDir::toNativeSeparators(path), why));
}

// Whether the whole file reads as UTF-8, read a piece at a time.
bool IsUtf8(QFile& file) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    while (!file.atEnd()) {
        const QByteArray piece = file.read(kChunk);
        (void)QString(utf8.decode(piece));
        if (utf8.hasError()) return false;
    }
    // A sequence cut off at the end shows as an error before one more character.
    (void)QString(utf8.decode(QByteArray("\n")));
    return !utf8.hasError();
}

}  // namespace

CsvReader::CsvReader(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::ReadOnly)) CannotRead(path, file_.errorString());
    const bool utf8 = IsUtf8(file_);
    // IsUtf8 left the file at its end.
    file_.seek(0);
    encoding_ = utf8 ? QStringLiteral("UTF-8") : QStringLiteral("GB18030");
    decoder_ = utf8 ? QStringDecoder(QStringDecoder::Utf8) : QStringDecoder("GB18030");
    if (!decoder_.isValid()) CannotRead(path, QStringLiteral("不支持GB18030编码"));
    if (utf8 && file_.peek(kUtf8Mark.size()) == kUtf8Mark) file_.read(kUtf8Mark.size());
}

bool CsvReader::Fill() {
    if (position_ < buffer_.size()) return true;
    buffer_.clear();
    position_ = 0;
    while (buffer_.isEmpty() && !file_.atEnd()) buffer_ = decoder_.decode(file_.read(kChunk));
    return !buffer_.isEmpty();
}

bool CsvReader::Next(std::vector<SheetCell>& row) {
    row.clear();
    if (!Fill()) return false;
    // Counts rows, not lines: a quoted field with line ends inside adds one.
    ++rowNumber_;
    QString field;
    bool quoted = false;     // inside quotes
    bool wasQuoted = false;  // the field began with a quote
    auto endField = [&] {
        row.push_back({field, false});
        field.clear();
        wasQuoted = false;
    };
    while (Fill()) {
        const QChar ch = buffer_.at(position_++);
        if (quoted) {
            if (ch != u'"') {
                field += ch;
            } else if (Fill() && buffer_.at(position_) == u'"') {
                field += ch;
                ++position_;
            } else {
                quoted = false;
            }
        } else if (ch == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (ch == u',') {
            endField();
        } else if (ch == u'\n' || ch == u'\r') {
            if (ch == u'\r' && Fill() && buffer_.at(position_) == u'\n') ++position_;
            endField();
            return true;
        } else {
            field += ch;
        }
    }
    // Reached when the file ends without a line end; an unclosed quoted field is given as far as
    // it goes.
    endField();
    return true;
}

}  // namespace tessarin::sheets
