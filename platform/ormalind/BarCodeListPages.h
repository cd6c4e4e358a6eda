#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ormalind/BarCodeTable.h"
#include "ormalind/TextRows.h"

namespace tessarin::ormalind {

class ServiceContext;

// The statements that read one list a page at a time, in the order of its key: each runs
// handed in (its condition came from outside), with the key and the row numbers as values.
struct ListPageStatements {
    QString countFirst;  // ? = rows: the count and the last key of the first rows counted
    QString countAfter;  // ? = key, ? = rows: the same for rows after a key
    QString first;       // ? = rows: the first page
    QString from;        // ? = key, ? = rows: from a key on
    QString after;       // ? = key, ? = rows: after a key
    QString keyAt;       // ? = place: the key of the row at a place (from 0)
    QString keyBack;     // ? = key, ? = rows back: the key that many rows before a key
    QString keyAfter;    // ? = key, ? = rows on: the key that many rows after the one after a key
    QString keyField;
    QStringList tables;
};

// A list read as it is shown: pages of rows fetched when a row of theirs is read, each over the
// key's index from a key already known (the page before or after one read); a page far from
// every page read finds its first key by counting over the key's index from the nearest key
// that counting left, never further than one count step. The rows are counted a step at a time
// (CountMore, each step a bounded number of rows over the key's index), so that a long list
// shows its first rows at once and the count goes on while the window runs; RowCount is what is
// counted so far. At most a given number of pages stay in
// memory, the least recently read going first. Rows added or removed by others while the list is
// shown move the rows that follow; the count stays that of the first reading.
class BarCodeListPages : public TextRows {
public:
    struct Size {
        int pageRows = 64;
        int pagesKept = 256;
        int countRows = 8192;       // rows counted by one step
        int firstCountRows = 4096;  // by the first, before the first page is shown
    };

    // Reads the first page and, when it is full, counts the first step.
    BarCodeListPages(std::shared_ptr<ServiceContext> context, ListPageStatements statements,
                     Size size);

    int RowCount() const override { return count_; }
    // Whether every row is counted; CountMore counts one step more and answers the same.
    bool Counted() const { return counted_; }
    bool CountMore();
    // A new reading of the same list after its row at that place (from 0) was removed: what
    // was counted stays counted, one row less, and only the first page is read again.
    std::shared_ptr<BarCodeListPages> WithoutRow(int place) const;
    // The key field's number.
    int KeyField() const { return keyField_; }
    int FieldCount() const override { return int(names_.size()); }
    QString FieldName(int field) const override { return names_.value(field); }
    int IndexOf(const QString& name) const override;
    // Fetches the row's page when it is not held; raises the database's error when that fails.
    QString Text(int row, int field) const override;

    // Pages held now, and the statements run for pages so far (count and first page included).
    int PagesHeld() const { return int(pages_.size()); }
    int StatementsRun() const { return statementsRun_; }

private:
    struct Held {
        std::shared_ptr<const BarCodeTable> rows;
        std::list<int>::iterator recent;
    };
    struct Bounds {
        QString first, last;
    };
    // A step of the count: the rows counted up to its end and the key of its last row.
    struct CountStep {
        qlonglong end = 0;
        QString lastKey;
    };
    BarCodeListPages(const BarCodeListPages& before, std::vector<CountStep> steps);
    void ReadFirstPage();
    // The key of the row at a place (from 0), from the nearest step counted before it.
    QString KeyAtPlace(qlonglong place) const;
    const BarCodeTable& Page(int page) const;
    BarCodeTable Fetch(int page) const;
    BarCodeTable Read(const QString& sql, const QVariantList& params) const;
    QString KeyOf(const QString& sql, const QVariantList& params) const;

    std::shared_ptr<ServiceContext> context_;
    ListPageStatements statements_;
    Size size_;
    int count_ = 0;
    bool counted_ = false;
    std::vector<CountStep> steps_;
    QStringList names_;
    int keyField_ = -1;
    mutable std::unordered_map<int, Held> pages_;
    mutable std::list<int> recent_;                   // most recently read first
    mutable std::unordered_map<int, Bounds> bounds_;  // the first and last key of pages read
    mutable int lastPage_ = -1;
    mutable const BarCodeTable* lastRows_ = nullptr;
    mutable int statementsRun_ = 0;
};

}  // namespace tessarin::ormalind
