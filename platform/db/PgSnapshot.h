#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace tessarin::db::pg {

// Which transactions of the server had ended when a statement began, as pg_current_snapshot()
// gives it ("xmin:xmax:running,..."): every transaction id below xmax except those running.
struct Snapshot {
    quint64 xmin = 0;
    quint64 xmax = 0;
    std::vector<quint64> running;  // ascending

    static std::optional<Snapshot> Parse(const QByteArray& text);
    bool Ended(quint64 id) const;
};

// Whether the only transaction that ended between two snapshots, the earlier taken first, is
// `own` (or none did).
bool OnlyOwnEndedBetween(const Snapshot& earlier, const Snapshot& later,
                         std::optional<quint64> own);

}  // namespace tessarin::db::pg
