#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "core/Export.h"

namespace tessarin::ormalind {

// What happened to a barcode. The numbers are stored (BarCodeHistory.iAction): never reuse one.
enum class HistoryAction {
    CreateByEntry = 1,   // stored from the entry window (or a host through the C interface)
    CreateInList = 2,    // entered in a row of the barcode list
    CreateInBulk = 3,    // one of many generated at once
    CreateByImport = 4,  // read from an imported file
    Edit = 5,
    Retire = 6,
    Reuse = 7,
    Delete = 8,
    LabelPrint = 9,
    Pick = 10,
};

// Every action, in the order the history window offers them.
const std::vector<HistoryAction>& HistoryActions();
// The action's Chinese name ("生成", "修改", "封存", ...).
TESSARIN_EXPORT QString HistoryActionName(HistoryAction action);

// Who acts: the login user and date, the workstation, and the window (or program) the change
// comes from. Each ServiceRoot carries the one of its window.
struct HistoryActor {
    QString user;
    QDate loginDate;
    QString workstation;
    QString window;

    // The actor of a program without a login: the system's user name and this computer.
    static HistoryActor OfProgram(const QString& program);
};

// A barcode an event is recorded for, with its stock item.
struct HistoryTarget {
    QString barCode;
    QString stockCode;
};

// One stored event of a barcode's history. `changedAt` is UTC, "yyyy-MM-ddTHH:mm:ss.zzzZ".
struct HistoryEvent {
    qint64 id = 0;
    QString barCode;
    QString formerBarCode;  // an edit that gave the barcode a new text: the text it had
    QString stockCode;
    HistoryAction action = HistoryAction::CreateByEntry;
    QString changes;  // one line a value: "批号：A → B"
    QString user;
    QString loginDate;  // yyyy-mm-dd
    QString workstation;
    QString window;
    QString changedAt;
    QString previousHash;  // the hash of the barcode's event before, empty for its first
    QString hash;
};

// The text an event's hash covers, apart from the previous hash and the time: its values in a
// fixed order, unambiguously joined.
QString HistoryContent(const HistoryEvent& event);
// SHA-256 (hex) of the previous hash, the content and the time of the change.
QString HistoryHash(const QString& previousHash, const QString& content, const QString& changedAt);

// The current time as changedAt stores it.
QString HistoryTimeNow();

}  // namespace tessarin::ormalind
