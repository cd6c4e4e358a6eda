#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace tessarin::gui {

// CRC-32 (the polynomial of zip and PNG) of the bytes.
std::uint32_t Crc32(const QByteArray& bytes);

// A zip archive of stored (uncompressed) entries, built in memory.
class ZipWriter {
public:
    void Add(const QString& name, const QByteArray& content);
    // The whole archive: local headers and contents, central directory, end record.
    QByteArray Finish() const;

private:
    struct Entry {
        QByteArray name;
        QByteArray content;
        std::uint32_t crc = 0;
    };
    std::vector<Entry> entries_;
};

}  // namespace tessarin::gui
