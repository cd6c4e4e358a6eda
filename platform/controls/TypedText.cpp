/*
 * Filters a text down to the characters an input box accepts, in one pass from left to right. Each
 * character is judged by what was taken so far, and a refused one is skipped while those after it
 * still get their turn.
 */
#include "controls/TypedText.h"

namespace tessarin::controls {

QString TakeTyped(const QString& text, int inputKind, int maxLength, int decimals, bool& allTaken) {
    QString taken;
    allTaken = true;
    int decimalsTyped = -1;  // -1 until the decimal point is typed
    for (QChar ch : text) {
        bool ok = maxLength <= 0 || taken.size() < maxLength;
        if (ok) {
            // Leading means that nothing was taken yet: "x-5" as a whole number gives "-5".
            const bool sign = (ch == u'-' || ch == u'+') && taken.isEmpty();
            switch (inputKind) {
                case kPropertyWholeNumber:
                    ok = ch.isDigit() || sign;
                    break;
                case kPropertyNumber:
                    // With 2 decimals "12.345" gives "12.34": at the 5, decimalsTyped is already
                    // 2.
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
            continue;
        }
        if (inputKind == kPropertyNumber && decimalsTyped >= 0 && ch.isDigit()) ++decimalsTyped;
        if (inputKind == kPropertyNumber && ch == u'.') decimalsTyped = 0;
        taken.append(ch);
    }
    return taken;
}

}  // namespace tessarin::controls
