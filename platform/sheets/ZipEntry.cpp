/*
 * Lets Qt classes read a zip entry by passing each read to libzip and its failures to the device's
 * error string. The archive must stay open while the entry exists.
 */
#include "sheets/ZipEntry.h"

#include <zip.h>

namespace tessarin::sheets {

ZipEntry::ZipEntry(zip* archive, const QString& name) {
    file_ = zip_fopen(archive, name.toUtf8().constData(), 0);
    if (file_) open(QIODevice::ReadOnly);
}

ZipEntry::~ZipEntry() {
    if (file_) zip_fclose(file_);
}

qint64 ZipEntry::readData(char* data, qint64 maxSize) {
    const zip_int64_t read = zip_fread(file_, data, zip_uint64_t(maxSize));
    if (read < 0) setErrorString(QString::fromUtf8(zip_file_strerror(file_)));
    return read;
}

}  // namespace tessarin::sheets
