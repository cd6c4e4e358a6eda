#include "controls/TypedText.h"

#include "core/TextCheck.h"

namespace tessarin::controls {

QString TakeTyped(const QString& text, int inputKind, int maxLength, int decimals, bool& allTaken) {
    QString taken;
    allTaken = true;
    int decimalsTyped = -1;  // -1 until the decimal point is typed
    int count = 0;           // characters taken; a pair of surrogates is one
    ForEachCharacter(text, [&](char32_t character) {
        // Outside the basic plane nothing is a digit or a sign.
        const QChar ch = character > 0xffff ? QChar(u'\uffff') : QChar(char16_t(character));
        bool ok = maxLength <= 0 || count < maxLength;
        if (ok) {
            const bool sign = (ch == u'-' || ch == u'+') && taken.isEmpty();
            switch (inputKind) {
                case kPropertyWholeNumber:
                    ok = ch.isDigit() || sign;
                    break;
                case kPropertyNumber:
                    if (ch == u'.')
                        ok = decimalsTyped < 0 && decimals != 0;
                    else if (ch.isDigit())
                        ok = decimalsTyped < 0 || decimals < 0 || decimalsTyped < decimals;
                    else
                        ok = sign;
                    break;
                case kPropertyDate:
                    ok = ch.isDigit() || ch == u'-' || ch == u'/';
                    break;
                default:
                    break;
            }
        }
        if (!ok) {
            allTaken = false;
            return;
        }
        if (inputKind == kPropertyNumber && decimalsTyped >= 0 && ch.isDigit()) ++decimalsTyped;
        if (inputKind == kPropertyNumber && ch == u'.') decimalsTyped = 0;
        AppendCharacter(taken, character);
        ++count;
    });
    return taken;
}

}  // namespace tessarin::controls
