#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "common/host/ImageLibrary.h"

namespace tessarin {

class Form;
class PrintControl;
class Ui;

// The front end tells a component how to create a window's print control, which asks the
// user through the component's Ui. Without a factory a window has no print control and its
// print buttons do nothing.
using PrintControlFactory = std::function<std::unique_ptr<PrintControl>(Ui& ui)>;

// What one component shares among its windows: the Ui they ask the user through, the host's
// picture service and the front end's print controls, the help file, the width of a scroll bar
// and the dialogs that live as long as the component (a filter keeps its conditions from one
// opening of its window to the next). The entry class owns it and hands it to every form it
// opens; a form hands it on. Nothing of it is process-wide, so two components live side by side.
class ComponentContext {
public:
    explicit ComponentContext(Ui& ui);
    ~ComponentContext();
    ComponentContext(const ComponentContext&) = delete;
    ComponentContext& operator=(const ComponentContext&) = delete;

    Ui& TheUi() const { return *ui_; }

    // The host's picture service, created from its factory on first use; none raises.
    void SetImageLibraryFactory(ImageLibraryFactory factory);
    ImageLibrary& TheImageLibrary();

    void SetPrintControlFactory(PrintControlFactory factory) {
        printControls_ = std::move(factory);
    }
    const PrintControlFactory& PrintControls() const { return printControls_; }

    // The help file, set by each public operation; F1 and 帮助 open it.
    const QString& HelpFile() const { return helpFile_; }
    void SetHelpFile(const QString& path) { helpFile_ = path; }

    // The width of a vertical scroll bar: the front end sets its style's figure in pixels.
    void SetScrollBarPixels(std::int32_t pixels) { scrollBarPixels_ = pixels; }
    std::int32_t ScrollBarThickness() const;  // in twips

    // The component's one dialog of the type, made with this context on first use and kept
    // until the component ends.
    template <class Dialog>
    requires std::is_base_of_v<Form, Dialog> Dialog& TheDialog() {
        if (Form* kept = KeptDialog(typeid(Dialog))) return static_cast<Dialog&>(*kept);
        auto made = std::make_unique<Dialog>(*this);
        Dialog& dialog = *made;
        KeepDialog(typeid(Dialog), std::move(made));
        return dialog;
    }

private:
    Form* KeptDialog(std::type_index type) const;
    void KeepDialog(std::type_index type, std::unique_ptr<Form> dialog);

    Ui* ui_;
    ImageLibraryFactory imageLibraries_;
    std::unique_ptr<ImageLibrary> imageLibrary_;
    PrintControlFactory printControls_;
    QString helpFile_;
    std::int32_t scrollBarPixels_ = 17;
    std::vector<std::pair<std::type_index, std::unique_ptr<Form>>> dialogs_;
};

}  // namespace tessarin
