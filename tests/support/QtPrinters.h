/*
 * These overloads stand in the global namespace beside the Qt types, so that argument-dependent
 * lookup finds them from inside GoogleTest.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

// Lets GoogleTest print Qt values readably in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}
// A null variant gets its own marker, which tells it from a variant holding an empty string.
inline void PrintTo(const QVariant& v, std::ostream* os) {
    *os << (v.isNull() ? std::string("<null>") : v.toString().toStdString());
}
