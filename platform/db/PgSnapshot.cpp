#include "db/PgSnapshot.h"

#include <QList>
#include <algorithm>

namespace tessarin::db::pg {

std::optional<Snapshot> Snapshot::Parse(const QByteArray& text) {
    const QList<QByteArray> fields = text.split(':');
    if (fields.size() != 3) return std::nullopt;
    Snapshot s;
    bool ok = false;
    s.xmin = fields[0].toULongLong(&ok);
    if (!ok) return std::nullopt;
    s.xmax = fields[1].toULongLong(&ok);
    if (!ok || s.xmax < s.xmin) return std::nullopt;
    if (!fields[2].isEmpty()) {
        for (const QByteArray& id : fields[2].split(',')) {
            s.running.push_back(id.toULongLong(&ok));
            if (!ok || s.running.back() < s.xmin || s.running.back() >= s.xmax) return std::nullopt;
        }
    }
    std::sort(s.running.begin(), s.running.end());
    return s;
}

bool Snapshot::Ended(quint64 id) const {
    return id < xmax && !std::binary_search(running.begin(), running.end(), id);
}

bool OnlyOwnEndedBetween(const Snapshot& earlier, const Snapshot& later,
                         std::optional<quint64> own) {
    if (later.xmax < earlier.xmax) return false;  // not the same server's history
    const auto isOwn = [&](quint64 id) { return own && *own == id; };
    for (quint64 id : earlier.running)
        if (later.Ended(id) && !isOwn(id)) return false;
    // The ids handed out since the earlier snapshot: each still running, or our own.
    quint64 ended = later.xmax - earlier.xmax;
    for (quint64 id : later.running)
        if (id >= earlier.xmax) --ended;
    if (own && *own >= earlier.xmax && later.Ended(*own)) --ended;
    return ended == 0;
}

}  // namespace tessarin::db::pg
