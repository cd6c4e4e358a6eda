#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "common/host/Lookups.h"
#include "frame/EditMode.h"
#include "ormalind/BarCodeData.h"
#include "ormalind/BarCodeParts.h"
#include "ormalind/BarCodeRule.h"
#include "ormalind/BarCodeSet.h"
#include "ormalind/DataSourceTypes.h"
#include "ormalind/RuleAssignment.h"

namespace tessarin {
class Ui;
namespace db {
class Connection;
}
namespace ormalind {
class RuleManager;
class BarCodeSetManager;
}  // namespace ormalind
}  // namespace tessarin

namespace tessarin::barcodes {

// What the composition asks of the server library and the host; the window owns them.
struct CompositionServices {
    ormalind::RuleManager* rules = nullptr;
    ormalind::BarCodeSetManager* barCodes = nullptr;
    std::shared_ptr<const ormalind::DataSourceTypes> sourceTypes;
    VendorCo* vendors = nullptr;
    WarehouseCo* warehouses = nullptr;
    PositionCo* positions = nullptr;
    db::Connection* connection = nullptr;
    Ui* ui = nullptr;  // asks and tells the user
};

// One barcode of one stock item being generated or changed: the item, the rule that governs
// it, the values, the segments the server composes from them, and whether anything is unsaved.
// Every refusal is raised with the user's message and leaves the state as it was.
class BarCodeComposer {
public:
    void Attach(CompositionServices services) { services_ = std::move(services); }
    void Release();

    // The title of the questions and notices (the window's caption).
    QString caption;
    // Told when the stock item changed (the window shows its code and name) and when the
    // rule became current or was dropped (the window rebuilds its grid).
    std::function<void()> InventoryChanged;
    std::function<void()> RuleChanged;
    // Runs when the user agrees to save before another stock item is taken; by default Save.
    std::function<void()> SaveRequested;

    // New: a barcode not yet stored; Modify: a stored one.
    EditMode mode = EditMode::New;
    bool changed = false;
    std::optional<InventoryRecord> item;
    std::shared_ptr<ormalind::RuleAssignment> assignment;
    std::shared_ptr<ormalind::BarCodeRule> rule;
    std::shared_ptr<ormalind::BarCodeData> data;
    std::shared_ptr<ormalind::BarCodeParts> parts;
    // The stored barcode being changed: the caller's object, which receives every save.
    std::shared_ptr<ormalind::BarCodeSet> barCodeSet;

    // Makes the item current (none drops it) and finds its rule; prompt: unsaved changes of
    // the previous barcode may be offered for saving. The item stays current on a refusal.
    void SetInventory(std::optional<InventoryRecord> next, bool prompt);
    // A new barcode of the current item, unsaved from its start.
    void NewBarCodeData();
    // Takes a stored barcode of the current item for changing; refused when the item's
    // assignment or its rule changed since it was stored.
    void LoadExisting(const std::shared_ptr<ormalind::BarCodeSet>& stored);
    // Recomputes the segments; a failure is shown at once and the segments stay.
    void RefreshParts();

    // The value setters: each takes the text as typed or picked (trimmed here), checks it,
    // stores it with what it derives and recomputes the segments; a value that the segments
    // cannot hold is refused like a bad one.
    void SetVendor(const QString& text);
    void SetWarehouse(const QString& text);
    void SetPosition(const QString& text);
    void SetUnit(const QString& text);
    // Answers the text the entry shows: the date written "yyyy-mm-dd".
    QString SetDate(int sourceType, const QString& text);
    void SetShelfLife(const QString& text);
    void SetUserDefineValue(int sourceType, const QString& text);
    void SetPlainValue(int sourceType, const QString& text);
    // The setter for an input item's type; answers the text the entry shows.
    QString SetValue(int sourceType, const QString& text);
    // Takes the values and segments of a GS1 scan of the rule's barcode, as if each had been
    // entered; false, and nothing taken, for a text that is no GS1 scan or a rule that is not a
    // GS1 rule. A scan the rule cannot read is refused naming identifier and value.
    bool TakeGs1Scan(const QString& text);
    // The user typed into a segment that may be overwritten.
    void MarkSegmentEdited() { changed = true; }

    // The rule has an input item of the warehouse.
    bool HasWarehouseInput() const;

    // Stores the values and segments held: a new barcode is created (and then changed by
    // the next save), a stored one is changed and the caller's object receives the values.
    // Afterwards the values and segments are those stored.
    void Save();
    // Refuses a price, date or shelf-life item of the rule that holds no value.
    void CheckRequiredValues() const;
    // Drops the unsaved changes: a new barcode is dropped with its stock item, a stored one
    // is taken again as stored.
    void CancelEdit();

    // The segments joined in rule order, each with blanks in front up to its item's length;
    // a longer segment stays whole.
    static QString FullBarCodeText(const ormalind::BarCodeParts& segments,
                                   const ormalind::BarCodeRule& barCodeRule);

private:
    void FindRule(const QString& stockCode);
    void DropRule();
    // Takes the changed values when the segments can be composed from them.
    void Accept(const ormalind::BarCodeData& next);
    QString DisplayName(int sourceType) const;
    ormalind::BarCodeSetManager& BarCodes() const;

    Ui& TheUi() const;

    CompositionServices services_;
};

}  // namespace tessarin::barcodes
