#pragma once

#include "common/host/ImageLibrary.h"

namespace tessarin {

// The component's one picture service, created from the host's factory on first use.
ImageLibrary& TheImageLibrary();

}  // namespace tessarin
