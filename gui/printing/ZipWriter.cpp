/*
 * Serialises named byte blocks into a zip archive held in memory. Adding a block only stores it
 * with its checksum; finishing walks the stored entries once, writing each local header and
 * content to the output and the matching directory record to a second buffer, which goes in after
 * the last content and before the end record. Multi-byte fields are emitted byte by byte, lowest
 * first, so the layout does not depend on the host's byte order. Finishing leaves the entries in
 * place, so more can be added and the archive built again.
 */
#include "ZipWriter.h"

#include <QDateTime>
#include <array>

namespace tessarin::gui {

namespace {
// Entry n is the remainder left after n's eight bits are shifted out, lowest bit first: 128
// becomes 1 after seven shifts, and the eighth gives 0xEDB88320.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

void Put16(QByteArray& out, std::uint32_t v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// The low half goes first, so 0x04034b50 comes out as the bytes 50 4B 03 04.
void Put32(QByteArray& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The DOS time and date of now, as zip entries carry them.
void DosNow(std::uint32_t& time, std::uint32_t& date) {
    const QDateTime now = QDateTime::currentDateTime();
    // Seconds have five bits and count in twos: 13:45:31 stores 13, 45 and 15.
    time = (now.time().hour() << 11) | (now.time().minute() << 5) | (now.time().second() / 2);
    // Years count from 1980, so 2024 stores 44; an earlier clock is raised to 1980 to keep the
    // field from going negative.
    date = ((std::max(now.date().year(), 1980) - 1980) << 9) | (now.date().month() << 5) |
           now.date().day();
}
}  // namespace

std::uint32_t Crc32(const QByteArray& bytes) {
    static const auto table = MakeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = table[(c ^ std::uint8_t(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void ZipWriter::Add(const QString& name, const QByteArray& content) {
    entries_.push_back({name.toUtf8(), content, Crc32(content)});
}

QByteArray ZipWriter::Finish() const {
    constexpr std::uint32_t kUtf8Names = 1u << 11;
    std::uint32_t time = 0, date = 0;
    DosNow(time, date);
    QByteArray out;
    QByteArray directory;
    for (const Entry& e : entries_) {
        // Taken before the local header is appended, because the directory must point at the
        // header, not at the content.
        const std::uint32_t offset = std::uint32_t(out.size());
        Put32(out, 0x04034b50);
        Put16(out, 20);  // version needed
        Put16(out, kUtf8Names);
        Put16(out, 0);  // stored
        Put16(out, time);
        Put16(out, date);
        Put32(out, e.crc);
        // Compressed and uncompressed size are the same number, as the content is stored as it is.
        Put32(out, std::uint32_t(e.content.size()));
        Put32(out, std::uint32_t(e.content.size()));
        Put16(out, std::uint32_t(e.name.size()));
        Put16(out, 0);
        out.append(e.name);
        out.append(e.content);

        Put32(directory, 0x02014b50);
        Put16(directory, 20);  // made by
        Put16(directory, 20);  // needed
        Put16(directory, kUtf8Names);
        Put16(directory, 0);
        Put16(directory, time);
        Put16(directory, date);
        Put32(directory, e.crc);
        Put32(directory, std::uint32_t(e.content.size()));
        Put32(directory, std::uint32_t(e.content.size()));
        Put16(directory, std::uint32_t(e.name.size()));
        Put16(directory, 0);  // extra
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, offset);
        directory.append(e.name);
    }
    const std::uint32_t directoryOffset = std::uint32_t(out.size());
    out.append(directory);
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, std::uint32_t(entries_.size()));
    Put16(out, std::uint32_t(entries_.size()));
    Put32(out, std::uint32_t(directory.size()));
    Put32(out, directoryOffset);
    Put16(out, 0);
    return out;
}

}  // namespace tessarin::gui
