#pragma once

// The shared library libtessarin is built with hidden visibility: only what is marked here is
// seen by the programs and hosts that load it (the entry class, the host interfaces, Ui, the
// error type, the C functions and the few pieces the demo host and tessarin-admin need).
#define TESSARIN_EXPORT __attribute__((visibility("default")))
