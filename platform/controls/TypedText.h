#pragma once

#include <QString>

namespace tessarin::controls {

// Input kinds of the header items (`property`); the grid's input kinds use the same codes.
constexpr int kPropertyText = 2;
constexpr int kPropertyWholeNumber = 3;
constexpr int kPropertyNumber = 4;
constexpr int kPropertyDate = 5;

// What an input box takes of a typed text, character by character, as its keystrokes would be
// taken: at most maxLength characters (0: any number); whole numbers take digits and a leading
// sign, numbers also one decimal point and at most `decimals` places (-1: any), dates digits,
// "-" and "/". allTaken tells whether every character was taken.
QString TakeTyped(const QString& text, int inputKind, int maxLength, int decimals, bool& allTaken);

}  // namespace tessarin::controls
