/*
 * Chooses the binding for a control model by its kind. Grids are wrapped here, while toolbars,
 * header items and the remaining kinds go to the factory of their family. The result is null for
 * kinds that draw nothing, so callers must check it.
 */
#include "ControlBinding.h"

#include "../GridView.h"

namespace tessarin::gui {

namespace {
class GridBinding : public ControlBinding {
public:
    GridBinding(controls::Grid& grid, QWidget* parent, const BindingContext& context)
        : ControlBinding(grid), view_(new GridView(grid, parent)) {
        // The view gets a copy of the redraw callback alone; the context itself is not kept.
        view_->AfterAction = context.redraw;
    }
    QWidget* Widget() const override { return view_; }
    void Sync() override { view_->Refresh(); }

private:
    GridView* view_;
};
}  // namespace

std::unique_ptr<ControlBinding> BindControl(controls::Control& control, QWidget* parent,
                                            const BindingContext& context) {
    using controls::ControlKind;
    switch (control.Kind()) {
        case ControlKind::Grid:
            // The cast checks that the object really is the grid its kind claims; otherwise there
            // is no binding.
            if (auto* grid = dynamic_cast<controls::Grid*>(&control))
                return std::make_unique<GridBinding>(*grid, parent, context);
            return nullptr;
        case ControlKind::Toolbar:
        case ControlKind::WindowToolbar:
            return BindToolbarControl(control, parent, context);
        case ControlKind::HeaderItems:
            return BindHeaderItems(control, parent, context);
        case ControlKind::ImageList:
        case ControlKind::PrintControl:
            return nullptr;
        default:
            return BindPlainControl(control, parent, context);
    }
}

}  // namespace tessarin::gui
