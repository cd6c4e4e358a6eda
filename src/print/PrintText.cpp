#include "print/PrintText.h"

#include <array>
#include <cmath>
#include <limits>

#include "common/Helpers.h"
#include "controls/PlainControls.h"

namespace tessarin::print {

namespace {

// The standard system colours (0x00BBGGRR) by index, as a desktop shows them by default.
constexpr std::array<std::uint32_t, 31> kSystemColours = {
    0xC8C8C8,  //  0 scroll bar
    0x000000,  //  1 desktop
    0xD1B499,  //  2 active caption
    0xDBCDBF,  //  3 inactive caption
    0xF0F0F0,  //  4 menu
    0xFFFFFF,  //  5 window
    0x646464,  //  6 window frame
    0x000000,  //  7 menu text
    0x000000,  //  8 window text
    0x000000,  //  9 caption text
    0xB4B4B4,  // 10 active border
    0xFCF7F4,  // 11 inactive border
    0xABABAB,  // 12 application workspace
    0xD77800,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 grey text
    0x000000,  // 18 button text
    0x000000,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3-D dark shadow
    0xE3E3E3,  // 22 3-D light
    0x000000,  // 23 tooltip text
    0xE1FFFF,  // 24 tooltip background
    0x000000,  // 25 (unused)
    0xCC6600,  // 26 hot-tracked item
    0xEAD1B9,  // 27 active caption gradient
    0xF2E4D7,  // 28 inactive caption gradient
    0xFF9933,  // 29 menu highlight
    0xF0F0F0,  // 30 menu bar
};

std::uint32_t SystemColour(std::uint32_t index) {
    return index < kSystemColours.size() ? kSystemColours[index] : 0;
}

QString Attribute(const QString& name, const QString& value) {
    return QStringLiteral(" %1='%2'").arg(name, value);
}

QString FontPart(const controls::Font& font) {
    return Attribute(QStringLiteral("字体名"), XmlEscape(font.Name)) +
           Attribute(QStringLiteral("字体大小"), SizeText(font.Size)) +
           Attribute(QStringLiteral("粗体"), YesNo(font.Bold)) +
           Attribute(QStringLiteral("斜体"), YesNo(font.Italic));
}

// What the host reads as a control's window text: at most 256 characters.
QString WindowText(const controls::Control& control) {
    const QString& text = control.Text.isEmpty() ? control.Caption : control.Text;
    return text.left(256);
}

// Kind-specific members of the value controls; a control of the kind but of another class
// reads as the default.
int LabelAlignment(const controls::Control& control) {
    auto* label = dynamic_cast<const controls::Label*>(&control);
    return label ? label->Alignment : 0;
}
bool OptionSelected(const controls::Control& control) {
    auto* option = dynamic_cast<const controls::OptionButton*>(&control);
    return option && option->Value();
}
// A list box's text is its chosen entry.
QString ListBoxText(const controls::Control& control) {
    auto* list = dynamic_cast<const controls::ListBox*>(&control);
    return list ? list->SelectedText() : control.Text;
}
bool CheckTicked(const controls::Control& control) {
    auto* check = dynamic_cast<const controls::CheckBox*>(&control);
    return check && check->Value() == 1;
}

}  // namespace

QString XmlEscape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        switch (ch.unicode()) {
            case '&':
                out += QStringLiteral("&amp;");
                break;
            case '<':
                out += QStringLiteral("&lt;");
                break;
            case '>':
                out += QStringLiteral("&gt;");
                break;
            case '\'':
                out += QStringLiteral("&apos;");
                break;
            case '"':
                out += QStringLiteral("&quot;");
                break;
            default:
                out += ch;
        }
    }
    return out;
}

std::int32_t ToPrintUnits(double twips, double ratio) {
    constexpr auto kMin = double(std::numeric_limits<std::int32_t>::min());
    constexpr auto kMax = double(std::numeric_limits<std::int32_t>::max());
    const double whole = std::nearbyint(twips);  // the default rounding mode: halves to even
    if (!(whole >= kMin && whole <= kMax)) RaiseError(QStringLiteral("溢出"));
    const std::int64_t product = std::int64_t(whole) * 254;
    if (product < std::numeric_limits<std::int32_t>::min() ||
        product > std::numeric_limits<std::int32_t>::max())
        RaiseError(QStringLiteral("溢出"));
    const double scaled = std::trunc(double(product) * ratio / 1440.0);
    if (!(scaled >= kMin && scaled <= kMax)) RaiseError(QStringLiteral("溢出"));
    return std::int32_t(scaled);
}

QString ColorText(std::uint32_t colour) {
    if (colour & controls::kSystemColourFlag)
        colour = SystemColour(colour & ~controls::kSystemColourFlag);
    const QString bgr =
        QStringLiteral("%1").arg(colour & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
    return QLatin1Char('#') + bgr.mid(4, 2) + bgr.mid(2, 2) + bgr.mid(0, 2);
}

QString YesNo(bool value) {
    return value ? QStringLiteral("是") : QStringLiteral("否");
}

QString SizeText(double size) {
    return QString::number(size, 'g', 10);
}

QString AlignmentText(int alignment) {
    switch (alignment) {
        case 1:
            return QStringLiteral("右");
        case 2:
            return QStringLiteral("中");
        default:
            return QStringLiteral("左");
    }
}

QString ColumnAlignmentText(int alignment) {
    switch (alignment) {
        case 7:
            return QStringLiteral("右");
        case 4:
            return QStringLiteral("中");
        default:
            return QStringLiteral("左");
    }
}

QString FontAttributes(const controls::Control& control) {
    using controls::ControlKind;
    const QString colour = Attribute(QStringLiteral("颜色"), ColorText(control.ForeColor));
    switch (control.Kind()) {
        case ControlKind::CommandButton:
            return FontPart(control.font);
        case ControlKind::Label:
            return Attribute(QStringLiteral("对齐方式"), AlignmentText(LabelAlignment(control))) +
                   colour + FontPart(control.font);
        default:
            return colour + FontPart(control.font);
    }
}

QString ControlValueText(const controls::Control& control) {
    using controls::ControlKind;
    switch (control.Kind()) {
        case ControlKind::Label:
        case ControlKind::CommandButton:
            return control.Caption;
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
            return control.Text;
        case ControlKind::ListBox:
            return ListBoxText(control);
        case ControlKind::OptionButton:
            return (OptionSelected(control) ? QStringLiteral("⊙") : QStringLiteral("○")) +
                   control.Caption;
        case ControlKind::CheckBox:
            return (CheckTicked(control) ? QStringLiteral("√") : QStringLiteral("□")) +
                   control.Caption;
        default:
            return WindowText(control);
    }
}

}  // namespace tessarin::print
