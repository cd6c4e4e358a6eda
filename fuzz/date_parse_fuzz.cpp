// A typed date: parsing never fails, and a date it accepts reads back from its written form.
#include <QDate>

#include "FuzzInput.h"
#include "ormalind/SegmentText.h"

using namespace tessarin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QDate date = ormalind::ParseDate(fuzz::InputText(data, size));
    if (!date.isValid()) return 0;
    for (const char* pattern : {"yyyy-MM-dd", "yyyyMMdd", "yyyy/M/d"}) {
        const QString written = date.toString(QString::fromLatin1(pattern));
        FUZZ_REQUIRE(ormalind::ParseDate(written) == date, "%s does not read back as %s",
                     qPrintable(written), qPrintable(date.toString(Qt::ISODate)));
    }
    return 0;
}
