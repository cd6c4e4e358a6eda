#pragma once

#include <QIODevice>

struct zip;
struct zip_file;

namespace tessarin::sheets {

// One file inside a zip archive (libzip), read as a stream: what is read is decompressed as
// it is asked for, so that a large entry takes little memory.
class ZipEntry : public QIODevice {
public:
    // Opens the entry; isOpen() tells whether the archive has it.
    ZipEntry(zip* archive, const QString& name);
    ~ZipEntry() override;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file* file_ = nullptr;
};

}  // namespace tessarin::sheets
