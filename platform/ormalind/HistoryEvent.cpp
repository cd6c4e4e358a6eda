/*
 * Names the actions of a barcode's history, tells who acts, and computes the hashes that chain the
 * events. HistoryContent gives the text of an event, and HistoryHash joins it with the previous
 * hash and the time, so altering an earlier event no longer fits the hashes after it.
 */
#include "ormalind/HistoryEvent.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSysInfo>

namespace tessarin::ormalind {

namespace {

struct ActionName {
    HistoryAction action;
    const char16_t* name;
};

// The one source of both the names and the order in which HistoryActions lists them.
constexpr ActionName kActionNames[] = {
    {HistoryAction::CreateByEntry, u"录入"},
    {HistoryAction::CreateInList, u"列表录入"},
    {HistoryAction::CreateInBulk, u"批量生成"},
    {HistoryAction::CreateByImport, u"导入"},
    {HistoryAction::Edit, u"修改"},
    {HistoryAction::Retire, u"封存"},
    {HistoryAction::Reuse, u"重用"},
    {HistoryAction::Delete, u"删除"},
    {HistoryAction::LabelPrint, u"打印标签"},
    {HistoryAction::Pick, u"选取"},
};

}  // namespace

const std::vector<HistoryAction>& HistoryActions() {
    static const std::vector<HistoryAction> actions = [] {
        std::vector<HistoryAction> all;
        for (const ActionName& a : kActionNames) all.push_back(a.action);
        return all;
    }();
    return actions;
}

QString HistoryActionName(HistoryAction action) {
    for (const ActionName& a : kActionNames)
        if (a.action == action) return QString::fromUtf16(a.name);
    // A number without a name is shown as itself.
    return QString::number(int(action));
}

HistoryActor HistoryActor::OfProgram(const QString& program) {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
    return {user, QDate::currentDate(), QSysInfo::machineHostName(), program};
}

// Changing the order or set of these values gives stored events another hash when it is computed
// again.
QString HistoryContent(const HistoryEvent& e) {
    // A JSON array: every value quoted and escaped, so no two events share a content.
    const QJsonArray values = {e.barCode, e.formerBarCode, e.stockCode,   int(e.action), e.changes,
                               e.user,    e.loginDate,     e.workstation, e.window};
    return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

QString HistoryHash(const QString& previousHash, const QString& content, const QString& changedAt) {
    // Compact JSON escapes line breaks inside values, so the content adds none of its own and the
    // three parts stay distinct.
    const QString covered = previousHash + u'\n' + content + u'\n' + changedAt;
    return QString::fromLatin1(
        QCryptographicHash::hash(covered.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString HistoryTimeNow() {
    // The fixed width makes these texts sort in time order.
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

}  // namespace tessarin::ormalind
