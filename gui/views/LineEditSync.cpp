#include "LineEditSync.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

namespace tessarin::gui {

namespace {

constexpr int kNoLimit = 32767;  // QLineEdit's own default

// QLineEdit's own limit counts UTF-16 units and cuts a pair of surrogates in half: it is set
// to two units a character, so that it never cuts first, and this counts the characters.
class CharacterLimit final : public QValidator {
public:
    CharacterLimit(int maxLength, QValidator* inner, QObject* parent)
        : QValidator(parent), maxLength_(maxLength), inner_(inner) {
        if (inner_) inner_->setParent(this);
    }
    int MaxLength() const { return maxLength_; }

    State validate(QString& input, int& pos) const override {
        const State state = inner_ ? inner_->validate(input, pos) : Acceptable;
        if (state == Invalid) return state;
        int characters = 0;
        for (qsizetype i = 0; i < input.size(); ++i, ++characters) {
            if (!input[i].isSurrogate()) continue;
            if (!input[i].isHighSurrogate() || i + 1 >= input.size() ||
                !input[i + 1].isLowSurrogate())
                return Invalid;
            ++i;
        }
        return maxLength_ > 0 && characters > maxLength_ ? Invalid : state;
    }
    void fixup(QString& input) const override {
        if (inner_) inner_->fixup(input);
    }

private:
    int maxLength_;
    QValidator* inner_;
};

}  // namespace

void LimitCharacters(QLineEdit& edit, int maxLength, QValidator* inner) {
    const int limit = maxLength > 0 ? std::min(2 * maxLength, kNoLimit) : kNoLimit;
    if (edit.maxLength() != limit) edit.setMaxLength(limit);
    const auto* old = dynamic_cast<const CharacterLimit*>(edit.validator());
    edit.setValidator(new CharacterLimit(maxLength, inner, &edit));
    delete old;
}

void SyncLineEdit(QLineEdit& edit, const QString& text, int maxLength) {
    const auto* limit = dynamic_cast<const CharacterLimit*>(edit.validator());
    if (!limit || limit->MaxLength() != std::max(maxLength, 0))
        LimitCharacters(edit, std::max(maxLength, 0));
    if (edit.text() != text) edit.setText(text);
}

}  // namespace tessarin::gui
