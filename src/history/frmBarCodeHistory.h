#pragma once

#include <QString>
#include <array>
#include <vector>

#include "controls/Grid.h"
#include "controls/PlainControls.h"
#include "frame/FramedForm.h"
#include "ormalind/HistoryEvent.h"

namespace tessarin {

// The history window's own toolbar buttons.
enum class HistoryButton { Refresh };

// The history of barcodes ("条码历史"): events newest first in a read-only grid that prints,
// previews and exports like every list. Opened for one barcode (from the barcode list) it shows
// that barcode's events, back through the texts an edit gave it; opened without one it shows
// the newest events of the account, chosen by barcode, stock item, user, action and dates.
// It calls ExitForm itself when it unloads.
class frmBarCodeHistory : public FramedWindow<HistoryButton> {
public:
    // Grid columns.
    static constexpr int kColNo = 0;
    static constexpr int kColTime = 1;
    static constexpr int kColAction = 2;
    static constexpr int kColBarCode = 3;
    static constexpr int kColStock = 4;
    static constexpr int kColChanges = 5;
    static constexpr int kColUser = 6;
    static constexpr int kColLoginDate = 7;
    static constexpr int kColWorkstation = 8;
    static constexpr int kColWindow = 9;
    static constexpr int kColumnCount = 10;
    // The most events a list of all events shows at once.
    static constexpr int kMostEvents = 10000;

    explicit frmBarCodeHistory(ComponentContext& context);
    ~frmBarCodeHistory() override;

    // Keeps the login and opens the server library; a barcode text shows that barcode's
    // history, an empty one all events with the filter.
    void InitForm(LoginSession& login, const QString& barCode = {});

    controls::Grid sgHistory{QStringLiteral("sgHistory")};
    controls::Label lblCount{QStringLiteral("lblCount")};
    // The filter (all events only).
    std::array<controls::Label, 6> lblFilter;
    controls::TextBox txtBarCode{QStringLiteral("txtBarCode")};
    controls::TextBox txtStock{QStringLiteral("txtStock")};
    controls::TextBox txtUser{QStringLiteral("txtUser")};
    controls::ComboBox cmbAction{QStringLiteral("cmbAction")};
    controls::TextBox txtFrom{QStringLiteral("txtFrom")};
    controls::TextBox txtUntil{QStringLiteral("txtUntil")};

    // Reads the events again (with the filter as typed) and shows them.
    void DoRefresh();

protected:
    void LoadWindow() override;
    void BindPrint() override;
    void ReleaseCollections() override;
    void Form_Unload(int& cancel) override;

private:
    void LayoutDesign();
    // The filter's boxes in the order of their captions.
    std::array<controls::Control*, 6> FilterBoxes();
    void UpdateToolbar();
    void FillGrid();
    std::vector<ormalind::HistoryEvent> ReadEvents() const;

    QString barCode_;  // empty: all events
    std::vector<ormalind::HistoryEvent> events_;
    bool more_ = false;  // more events pass the filter than are shown
};

// Shows the barcode's history modally (from the barcode list, which holds the right).
void ShowBarCodeHistory(ComponentContext& context, LoginSession& login, const QString& barCode);

}  // namespace tessarin
