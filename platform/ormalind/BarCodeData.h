#pragma once

#include <QString>
#include <array>
#include <map>
#include <memory>

namespace tessarin::ormalind {

// Data-source type codes of rule items.
namespace SourceCode {
inline constexpr int StockCode = 1;
inline constexpr int Vendor = 2;
inline constexpr int Warehouse = 3;
inline constexpr int Position = 4;
inline constexpr int Batch = 5;
inline constexpr int Unit = 6;
inline constexpr int UnitPrice = 7;
inline constexpr int MadeDate = 8;
inline constexpr int ExpiryDate = 9;
inline constexpr int ShelfLife = 10;
inline constexpr int Constant = 11;
inline constexpr int Manual = 12;
inline constexpr int FirstFree = 13;  // free item 1; free item k is 12 + k
inline constexpr int LastFree = 22;   // free item 10
inline constexpr int Serial = 23;
inline constexpr int Undefined = 24;
inline constexpr int CheckDigit = 25;  // the GS1 modulo-10 check digit of what comes before
inline constexpr bool IsFree(int code) {
    return code >= FirstFree && code <= LastFree;
}
}  // namespace SourceCode

// The values one barcode carries. The named fields and ValueOf are two views of the same
// values: ValueOf(8) is dMDate, ValueOf(13) is cFree[0], and so on. Dates are "yyyy-mm-dd"
// text, empty when absent; fUnitCost is the price as decimal text.
class BarCodeData {
public:
    QString cInvCode;
    QString cInvName;
    QString cInvCCode;
    QString cInvCName;
    QString cInvStd;
    QString cAssUnit;
    QString cBatch;
    QString dMDate;
    QString dVDate;
    int iMassDate = 0;
    QString cVenCode;
    QString cWhCode;
    QString cPostion;
    QString fUnitCost;
    std::array<QString, 10> cFree;  // free items 1 .. 10

    // The value held for a data-source type code (shelf life as its number of days).
    QString ValueOf(int typeCode) const;
    // Sets the value held for a type code; for 10 the text is read as whole days (0 when it
    // is not a number).
    void SetValueOf(int typeCode, const QString& value);

    std::shared_ptr<BarCodeData> Clone() const { return std::make_shared<BarCodeData>(*this); }
    void CopyTo(BarCodeData& target) const { target = *this; }

private:
    QString* FieldOf(int typeCode);
    std::map<int, QString> others_;  // codes without a named field
};

}  // namespace tessarin::ormalind
