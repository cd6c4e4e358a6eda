#include "MessageBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <map>

#include "ScanGate.h"

namespace tessarin::gui {

namespace {
// What a title bar takes besides its text: the window's icon and its buttons, with margins.
constexpr int kTitleBarExtra = 160;

// Widens the box's layout to the width its title needs.
void MakeRoomForTitle(QMessageBox& box, const QString& title) {
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarExtra;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}
}  // namespace

QWidget* DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

MsgAnswer ShowMessageBox(const QString& text, MsgButtons buttons, const QString& title,
                         QMessageBox::Icon icon) {
    QMessageBox box(DialogParent());
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(icon);
    ScanGate::HoldScansFrom(box);  // a scan never answers it
    std::map<QAbstractButton*, MsgAnswer> answers;
    auto add = [&](const QString& caption, QMessageBox::ButtonRole role, MsgAnswer answer) {
        QPushButton* b = box.addButton(caption, role);
        answers[b] = answer;
        return b;
    };
    switch (buttons) {
        case MsgButtons::Ok:
            box.setEscapeButton(
                add(QStringLiteral("确定"), QMessageBox::AcceptRole, MsgAnswer::Ok));
            break;
        case MsgButtons::OkCancel:
            add(QStringLiteral("确定"), QMessageBox::AcceptRole, MsgAnswer::Ok);
            box.setEscapeButton(
                add(QStringLiteral("取消"), QMessageBox::RejectRole, MsgAnswer::Cancel));
            break;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoDefaultNo: {
            // A question without Cancel has no way out but an answer: Esc or the close button
            // must not answer 否 (that closes an editor without saving). Both buttons take the
            // Yes role so that the box finds no escape button of its own.
            QPushButton* yes = add(QStringLiteral("是"), QMessageBox::YesRole, MsgAnswer::Yes);
            QPushButton* no = add(QStringLiteral("否"), QMessageBox::YesRole, MsgAnswer::No);
            box.setDefaultButton(buttons == MsgButtons::YesNo ? yes : no);
            break;
        }
        case MsgButtons::YesNoCancel:
            add(QStringLiteral("是"), QMessageBox::YesRole, MsgAnswer::Yes);
            add(QStringLiteral("否"), QMessageBox::NoRole, MsgAnswer::No);
            box.setEscapeButton(
                add(QStringLiteral("取消"), QMessageBox::RejectRole, MsgAnswer::Cancel));
            break;
    }
    MakeRoomForTitle(box, title);
    box.exec();
    const auto found = answers.find(box.clickedButton());
    if (found != answers.end()) return found->second;
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok
           : buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoDefaultNo
               ? MsgAnswer::No
               : MsgAnswer::Cancel;
}

}  // namespace tessarin::gui
