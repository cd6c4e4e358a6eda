#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace tessarin {

class LoginSession;
class PrintControl;
namespace ormalind {
class BarCodeRule;
class ServiceRoot;
class TextRows;
}  // namespace ormalind

// What the barcode list hands the label windows: its rows as it reads them, the rows the user
// marked in pick mode (places in the list, from 0), the row the cursor is on (-1 none), its
// print control and its server library, whose history records the labels printed.
struct ListLabels {
    std::shared_ptr<const ormalind::TextRows> rows;
    std::vector<int> marked;
    int current = -1;
    PrintControl* printControl = nullptr;
    ormalind::ServiceRoot* serviceRoot = nullptr;
};

// The windows of other families that a window opens (its 规则 and 历史 buttons). The entry
// class, which links every family, gives them to the windows it opens, so that no window
// family links another. A window opened without them refuses those buttons with an error.
struct OtherWindows {
    // The rule in the rule window, read-only.
    std::function<void(LoginSession& login, std::shared_ptr<ormalind::BarCodeRule> rule)> showRule;
    // One barcode's history.
    std::function<void(LoginSession& login, const QString& barCode)> showBarCodeHistory;
    // Labels of the list's rows, printed as the user chooses in the label print dialog.
    std::function<void(LoginSession& login, const ListLabels& list)> printLabels;
    // The label templates, the preview showing the list's current row.
    std::function<void(LoginSession& login, const ListLabels& list)> showLabelTemplates;

    void ShowRule(LoginSession& login, std::shared_ptr<ormalind::BarCodeRule> rule) const;
    void ShowBarCodeHistory(LoginSession& login, const QString& barCode) const;
    void PrintLabels(LoginSession& login, const ListLabels& list) const;
    void ShowLabelTemplates(LoginSession& login, const ListLabels& list) const;
};

}  // namespace tessarin
