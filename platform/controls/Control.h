#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace tessarin::controls {

class OptionButton;
struct OptionGroup;

// What kind of control a model stands for; the print document and the Qt view read it.
enum class ControlKind {
    Label,
    TextBox,
    ComboBox,
    ListBox,
    OptionButton,
    CheckBox,
    CommandButton,
    Panel,  // PictureBox / Frame: a container
    Toolbar,
    WindowToolbar,
    ImageList,
    Grid,
    HeaderItems,
    PrintControl,
};

struct Font {
    QString Name = QStringLiteral("宋体");
    double Size = 9;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool operator==(const Font&) const = default;
};

// Colours are stored as the host stores them: 0x00BBGGRR, or a system colour 0x800000nn.
constexpr std::uint32_t kSystemColourFlag = 0x80000000u;
constexpr std::uint32_t kWindowTextColour = 0x80000008u;
constexpr std::uint32_t kButtonFaceColour = 0x8000000Fu;

// Base of every control model: name, geometry in twips, font, colour, visibility, enabled
// state and the control's caption or text. A form owns its controls as members.
class Control {
public:
    Control(ControlKind kind, QString name) : Name(std::move(name)), kind_(kind) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind Kind() const { return kind_; }

    // A key that the form hands on to this control, its active control, after the form's own
    // key handling. A control that uses the key sets it to 0; others leave it for the window
    // system (a text box's own editing, a default button).
    virtual void FormKeyDown(int& keyCode, int shift) {}

    QString Name;
    // What a scanner types into: the desktop keeps any input method out of it, so that a scan
    // arrives as typed.
    bool ScanField = false;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    Font font;
    std::uint32_t ForeColor = kWindowTextColour;
    std::uint32_t BackColor = kButtonFaceColour;
    bool Visible = true;
    bool Enabled = true;
    QString Caption;               // label, button, option, check box, panel title
    QString Text;                  // text box, combo box
    Control* Container = nullptr;  // the panel it sits on, or none for the form itself
    int TabIndex = 0;

private:
    friend class OptionButton;
    ControlKind kind_;
    // The option buttons chosen while sitting on this control, shared with them so that the
    // control or a button may go first.
    std::shared_ptr<OptionGroup> options_;
};

// Puts a control at its design place, in twips (a panel that must raise Resize moves by its
// own Move).
inline void Place(Control& control, int left, int top, int width, int height) {
    control.Left = left;
    control.Top = top;
    control.Width = width;
    control.Height = height;
}

}  // namespace tessarin::controls
