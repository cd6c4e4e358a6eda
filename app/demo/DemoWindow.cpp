/*
 * Builds a window whose buttons each open a window of the component for the logged-in user. Every
 * click goes through Run, which turns a thrown error into a message box. The pick button also
 * reads the filter line and writes what was chosen into the list below it.
 */
#include "DemoWindow.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Ui.h"
#include "common/host/LoginSession.h"
#include "core/Assert.h"
#include "core/ComponentError.h"
#include "entry/clsTessarin.h"
#include "ormalind/BarCodeSet.h"

namespace tessarin::demo {

// The component and the login are kept as references and used on every click, so both must outlive
// the window. The company name is only needed for the heading.
DemoWindow::DemoWindow(clsTessarin& component, LoginSession& login, const QString& company,
                       QWidget* parent)
    : QMainWindow(parent), component_(component), login_(login) {
    setObjectName(QStringLiteral("DemoWindow"));
    setWindowTitle(QStringLiteral("库存管理（演示宿主）"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* who = new QLabel(QStringLiteral("%1    操作员：%2    登录日期：%3")
                               .arg(company, login.AccountInfo().UserName(),
                                    login.AccountInfo().LoginDate().toString(Qt::ISODate)),
                           central);
    layout->addWidget(who);

    auto* operations = new QGroupBox(QStringLiteral("条码管理"), central);
    auto* buttons = new QHBoxLayout(operations);
    auto add = [&](const QString& name, const QString& caption, std::function<void()> op) {
        auto* b = new QPushButton(caption, operations);
        b->setObjectName(name);
        b->setMinimumHeight(40);
        // The operation is captured by value, since the parameters of add are gone by the time of
        // a click.
        connect(b, &QPushButton::clicked, this, [this, op] { Run(op); });
        buttons->addWidget(b);
    };
    add(QStringLiteral("btnRules"), QStringLiteral("条码规则"),
        [this] { component_.ShowRuleWindow(login_); });
    add(QStringLiteral("btnAssign"), QStringLiteral("规则分配"),
        [this] { component_.ShowRuleAssignWindow(login_); });
    add(QStringLiteral("btnBarcodes"), QStringLiteral("条码管理"),
        [this] { component_.ShowBarCodeManageWindow(login_); });
    // Until the barcode list opens it with 生成, the entry window opens from here, with the
    // right the list would ask.
    add(QStringLiteral("btnGenerate"), QStringLiteral("生成条码"),
        [this] { component_.ShowBarCodeEntryWindow(login_); });
    add(QStringLiteral("btnHistory"), QStringLiteral("条码历史"),
        [this] { component_.ShowBarCodeHistoryWindow(login_); });
    add(QStringLiteral("btnLabelTemplates"), QStringLiteral("标签模板"),
        [this] { component_.ShowLabelTemplateWindow(login_); });
    // filter_ and picked_ are created further down; the lambda captures this and reads them only
    // when clicked, after the constructor has set them.
    add(QStringLiteral("btnPick"), QStringLiteral("选取条码"), [this] {
        const auto chosen = component_.ShowBarCodeRefWindow(login_, filter_->text().trimmed());
        // Cleared only once the pick window has returned, so an error thrown there leaves the
        // earlier picks listed.
        picked_->clear();
        for (const auto& set : chosen) {
            if (!set) continue;
            const QString stock = set->Data
                                      ? set->Data->cInvCode + QLatin1Char(' ') + set->Data->cInvName
                                      : QString();
            // Both values go in with one arg call, so a barcode that itself contains %2 is shown
            // as it is and not filled with the stock text.
            picked_->addItem(QStringLiteral("%1    %2").arg(set->barCode, stock));
        }
        if (chosen.empty()) picked_->addItem(QStringLiteral("（未选取条码）"));
    });
    layout->addWidget(operations);

    auto* pick = new QGroupBox(QStringLiteral("选取条码"), central);
    auto* pickLayout = new QFormLayout(pick);
    filter_ = new QLineEdit(pick);
    filter_->setObjectName(QStringLiteral("filter"));
    filter_->setPlaceholderText(
        QStringLiteral("条件，例如 InventoryBarCodeSet.cInvCode = '01001'"));
    pickLayout->addRow(QStringLiteral("过滤条件："), filter_);
    picked_ = new QListWidget(pick);
    picked_->setObjectName(QStringLiteral("picked"));
    pickLayout->addRow(QStringLiteral("选取的条码："), picked_);
    layout->addWidget(pick, 1);

    setCentralWidget(central);
    resize(720, 460);
}

// Catches here because an exception must not escape a slot into Qt's event loop. Only
// std::exception and its subclasses are caught.
void DemoWindow::Run(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const std::exception& e) {
        const QString text = DescriptionOf(e);
        // An error whose description is empty or only blanks ends the operation without a box.
        if (!text.trimmed().isEmpty())
            component_.Context().TheUi().MsgBox(text, MsgButtons::Ok, kBoxTitle);
    }
}

}  // namespace tessarin::demo
