#pragma once

#include <QString>
#include <QStringList>

namespace tessarin::barcodes {

// The barcodes marked in pick mode, in the order they were marked. Each is kept as the list
// showed it and found by its trimmed text.
class PickedBarCodes {
public:
    // Marks a barcode; one already marked keeps its place.
    void Add(const QString& barCode);
    // Unmarks a barcode; one not marked is no error.
    void Remove(const QString& barCode);
    // Whether the barcode is marked (under its trimmed text, with a text that is not blank).
    bool IsPicked(const QString& barCode) const;
    // The marked barcodes as shown, in marking order.
    const QStringList& Items() const { return items_; }
    int Count() const { return int(items_.size()); }
    void Clear() { items_.clear(); }

private:
    int IndexOf(const QString& barCode) const;

    QStringList items_;
};

}  // namespace tessarin::barcodes
