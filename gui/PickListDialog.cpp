/*
 * Lets the user pick one row of a list, narrowed by typing. The rows go into an item model, a
 * proxy filters them, and the table shows the proxy. Since filtering renumbers the visible rows,
 * items carry their row in the original list, and that number is what the dialog answers. Enter,
 * the OK button and a double click all end in ChooseCurrent; Choose wraps the whole run in one
 * modal call.
 */
#include "PickListDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tessarin::gui {

PickListDialog::PickListDialog(const PickList& list, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PickListDialog"));
    setWindowTitle(list.title.isEmpty() ? QStringLiteral("参照") : list.title);
    auto* model = new QStandardItemModel(int(list.rows.size()), int(list.captions.size()), this);
    model->setHorizontalHeaderLabels(list.captions);
    for (int r = 0; r < int(list.rows.size()); ++r)
        for (int c = 0; c < list.captions.size() && c < list.rows[r].size(); ++c) {
            auto* item = new QStandardItem(list.rows[r][c]);
            // The list's row number travels with the item: if the filter leaves rows 2 and 5, the
            // second visible row still answers 5.
            item->setData(r, Qt::UserRole);
            item->setEditable(false);
            model->setItem(r, c, item);
        }
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model);
    // Column -1 makes the proxy match against all columns.
    proxy_->setFilterKeyColumn(-1);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("filter"));
    filter_->setPlaceholderText(QStringLiteral("输入文字筛选"));
    // The dialog sees the keys of the filter box and the table before they do, so Enter chooses
    // from either.
    filter_->installEventFilter(this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("rows"));
    table_->setModel(proxy_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    // Measures the cells, so it has to come after setModel.
    table_->resizeColumnsToContents();
    table_->installEventFilter(this);
    // With a row selected from the start, Enter chooses at once.
    if (proxy_->rowCount() > 0) table_->selectRow(0);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &PickListDialog::ChooseCurrent);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(table_, &QTableView::doubleClicked, this, &PickListDialog::ChooseCurrent);
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // A fixed string is matched literally, so "." or "*" has no pattern meaning. Surrounding
        // spaces are ignored, and an empty text brings all rows back.
        proxy_->setFilterFixedString(text.trimmed());
        // The row selected before may have been filtered out; taking the first match keeps Enter
        // usable after each keystroke.
        if (proxy_->rowCount() > 0) table_->selectRow(0);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter_);
    layout->addWidget(table_);
    layout->addWidget(buttons);
    resize(560, 420);
    filter_->setFocus();
}

void PickListDialog::ChooseCurrent() {
    const QModelIndex index = table_->currentIndex();
    // Without a current row, as when the filter matches nothing, the dialog stays open.
    if (!index.isValid()) return;
    chosen_ = proxy_->data(index, Qt::UserRole).toInt();
    accept();
}

bool PickListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ChooseCurrent();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // The arrows move the table's selection while the focus stays in the filter box, and
            // stop at either end. With no current row, row() is -1: Down leads to row 0, and Up to
            // -2, which the range test refuses.
            if (watched == filter_) {
                const int row =
                    table_->currentIndex().row() + (key->key() == Qt::Key_Down ? 1 : -1);
                if (row >= 0 && row < proxy_->rowCount()) table_->selectRow(row);
                return true;
            }
            // In the table itself the arrows keep their normal handling.
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<int> PickListDialog::Choose(const PickList& list, QWidget* parent) {
    PickListDialog dialog(list, parent);
    // ChooseCurrent stores the row before it accepts, so the choice is already set when exec
    // reports Accepted.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Chosen();
}

}  // namespace tessarin::gui
