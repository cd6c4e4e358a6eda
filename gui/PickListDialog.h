#pragma once

#include <QDialog>
#include <optional>

#include "common/Ui.h"

class QLineEdit;
class QTableView;
class QSortFilterProxyModel;

namespace tessarin::gui {

// The pick-list dialog: the rows under their captions, a filter box that keeps the rows
// holding its text in any column, Enter or a double click to choose, Esc to cancel.
class PickListDialog : public QDialog {
    Q_OBJECT
public:
    explicit PickListDialog(const PickList& list, QWidget* parent = nullptr);

    // The chosen row of the list, or none.
    std::optional<int> Chosen() const { return chosen_; }
    QLineEdit* FilterBox() const { return filter_; }
    QTableView* Table() const { return table_; }

    // Shows the dialog and answers the chosen row.
    static std::optional<int> Choose(const PickList& list, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ChooseCurrent();

    QLineEdit* filter_;
    QTableView* table_;
    QSortFilterProxyModel* proxy_;
    std::optional<int> chosen_;
};

}  // namespace tessarin::gui
