/*
 * Stands in for a real print control in tests and produces no output. Each call appends its name
 * to one list, which gives the order of calls, and stores its arguments in fields that the next
 * call of the same kind overwrites. Tests read the fields directly and clear the list themselves.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "print/PrintControl.h"

namespace tessarin::testing {

// A print control that records every call with its arguments.
class RecordingPrintControl : public PrintControl {
public:
    QStringList calls;
    QString data;
    QString style;
    // The starting values here and below differ from what the tests expect, so a call that never
    // arrived cannot pass as one with the right arguments.
    bool dataIsFile = true;
    bool styleIsFile = true;
    QString loadReserved = QStringLiteral("unset");
    int exportKind = -1;
    QString typeList;
    QString sizeList;
    QString headerText = QStringLiteral("unset");
    QString exportReserved = QStringLiteral("unset");

    void LoadDocument(const QString& d, bool dFile, const QString& s, bool sFile,
                      const QString& reserved) override {
        calls << QStringLiteral("LoadDocument");
        data = d;
        dataIsFile = dFile;
        style = s;
        styleIsFile = sFile;
        loadReserved = reserved;
    }
    void PrintDocument() override { calls << QStringLiteral("PrintDocument"); }
    void PreviewDocument() override { calls << QStringLiteral("PreviewDocument"); }
    void ExportDocument(int kind, const QString& types, const QString& sizes, const QString& header,
                        const QString& reserved) override {
        calls << QStringLiteral("ExportDocument");
        exportKind = kind;
        typeList = types;
        sizeList = sizes;
        headerText = header;
        exportReserved = reserved;
    }
};

}  // namespace tessarin::testing
