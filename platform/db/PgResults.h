#pragma once

// What the parts of PgSession share: libpq's results owned, values as libpq takes them, and
// the messages of a failed read or write.

#include <libpq-fe.h>

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

namespace tessarin::db::pg {

inline const QString kReadFailed = QStringLiteral("查询数据失败");
inline const QString kWriteFailed = QStringLiteral("写入数据失败");

struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// Values as libpq takes them: texts, the server infers each type from where it stands.
struct Parameters {
    explicit Parameters(const QVariantList& params) {
        texts.reserve(params.size());
        for (const QVariant& v : params) {
            if (v.isNull() || !v.isValid()) {
                texts.emplace_back();
                values.push_back(nullptr);
                continue;
            }
            switch (v.typeId()) {
                case QMetaType::Bool:
                    texts.push_back(v.toBool() ? "1" : "0");
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    texts.push_back(
                        QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest)
                            .toUtf8());
                    break;
                case QMetaType::QDate:
                    texts.push_back(v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8());
                    break;
                default:
                    texts.push_back(v.toString().toUtf8());
            }
            values.push_back(nullptr);
        }
        for (size_t i = 0; i < texts.size(); ++i)
            if (!(params[int(i)].isNull() || !params[int(i)].isValid()))
                values[i] = texts[i].constData();
    }
    int Count() const { return static_cast<int>(values.size()); }
    const char* const* Values() const { return values.empty() ? nullptr : values.data(); }

    std::vector<QByteArray> texts;
    std::vector<const char*> values;
};

}  // namespace tessarin::db::pg
