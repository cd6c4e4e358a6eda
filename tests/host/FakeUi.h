#pragma once

#include <optional>

#include "common/Ui.h"

namespace tessarin::test {

// A Ui whose pick-list answer is set by the test; it keeps the last list it was shown.
class PickListUi : public Ui {
public:
    std::optional<int> answer;
    std::optional<PickList> shown;

    MsgAnswer MsgBox(const QString&, MsgButtons, const QString&) override { return MsgAnswer::Ok; }
    void RunModal(Form&) override {}
    std::optional<int> ShowPickList(const PickList& list) override {
        shown = list;
        return answer;
    }
    std::optional<QString> ChooseSaveFile(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    void OpenHelp(const QString&) override {}
    void PostKey(Form&, int, int) override {}
};

}  // namespace tessarin::test
