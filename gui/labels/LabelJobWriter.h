#pragma once

#include <functional>

#include "labels/LabelJob.h"
#include "labels/LabelTemplate.h"

namespace tessarin::gui {

// Writes the labels the source gives, one after another (memory does not grow with their
// number), on the template into the settings' file, or into a spool file that is delivered
// whole to the printer once it is complete. progress (optional) is told the labels written;
// cancelled (optional) is asked between labels and stops the job with no file written and
// nothing sent. Answers the labels written. A failed write or delivery raises the component's
// error in Chinese saying what failed; nothing is then printed.
int WriteLabelJob(const labels::LabelTemplate& label, const labels::LabelJobSettings& settings,
                  const labels::LabelSource& next, const std::function<void(int)>& progress = {},
                  const std::function<bool()>& cancelled = {});

}  // namespace tessarin::gui
