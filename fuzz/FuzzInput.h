#pragma once

// What the fuzz targets share: the input as texts, and the check that stops a run.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tessarin::fuzz {

// The input as text: UTF-8 when its first byte is even, else raw UTF-16 (so that lone
// surrogates and every code unit reach the code under test).
inline QString InputText(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    if (data[0] % 2 == 0)
        return QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QString text(qsizetype((size - 1) / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data + 1, size_t(text.size()) * sizeof(QChar));
    return text;
}

// The input text cut at a separator into fields ('\x1f', unit separator), at least `count`.
inline QStringList InputFields(const uint8_t* data, size_t size, int count) {
    QStringList fields = InputText(data, size).split(u'\x1f');
    while (fields.size() < count) fields << QString();
    return fields;
}

// Stops the run (a finding) when a property does not hold.
#define FUZZ_REQUIRE(condition, ...)                                   \
    do {                                                               \
        if (!(condition)) {                                            \
            std::fprintf(stderr, "property failed: %s\n", #condition); \
            std::fprintf(stderr, __VA_ARGS__);                         \
            std::fprintf(stderr, "\n");                                \
            std::abort();                                              \
        }                                                              \
    } while (false)

}  // namespace tessarin::fuzz
