/*
 * Reads a server snapshot's text and tells from two snapshots whether anybody else's transaction
 * ended in between. Parse refuses text whose parts don't fit together and sorts the running ids,
 * which the binary search in Ended needs.
 */
#include "db/PgSnapshot.h"

#include <QByteArrayView>
#include <algorithm>

namespace tessarin::db::pg {

std::optional<Snapshot> Snapshot::Parse(const QByteArray& text) {
    // Three fields split by colons, the last a list split by commas, maybe empty.
    const qsizetype first = text.indexOf(':');
    const qsizetype second = first < 0 ? -1 : text.indexOf(':', first + 1);
    if (second < 0 || text.indexOf(':', second + 1) >= 0) return std::nullopt;
    const auto number = [](QByteArrayView field, quint64& value) {
        bool ok = false;
        value = field.toULongLong(&ok);
        return ok;
    };
    const QByteArrayView all(text);
    Snapshot s;
    if (!number(all.first(first), s.xmin) ||
        !number(all.sliced(first + 1, second - first - 1), s.xmax) || s.xmax < s.xmin)
        return std::nullopt;
    // An empty list skips the loop. From "10:20:12,15" come 12 and 15; an id below 10 or from 20
    // up refuses the whole text.
    for (QByteArrayView rest = all.sliced(second + 1); !rest.isEmpty();) {
        const qsizetype comma = rest.indexOf(',');
        quint64 id = 0;
        if (!number(comma < 0 ? rest : rest.first(comma), id) || id < s.xmin || id >= s.xmax)
            return std::nullopt;
        s.running.push_back(id);
        rest = comma < 0 ? QByteArrayView() : rest.sliced(comma + 1);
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
    // Counts by subtraction instead of walking the ids. With xmax going from 20 to 23, the ids 20,
    // 21 and 22 were handed out; if 20 and 21 still run and 22 is our own ended one, 3 - 2 - 1
    // leaves 0.
    for (quint64 id : later.running)
        if (id >= earlier.xmax) --ended;
    if (own && *own >= earlier.xmax && later.Ended(*own)) --ended;
    return ended == 0;
}

}  // namespace tessarin::db::pg
