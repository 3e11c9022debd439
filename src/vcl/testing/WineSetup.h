// src/vcl/testing/WineSetup.h
// Under Wine on a bare X server (Xvfb, no window manager), hiding a window that Wine lets the
// window manager manage waits two seconds for an answer that never comes. Test programs run
// with Wine's per-program "Managed" = "N", which Wine reads only when the process starts.
#ifndef VCL_TESTING_WINESETUP_H
#define VCL_TESTING_WINESETUP_H

namespace vcl::testing {

// Under Wine, when the setting is not yet there for this program: sets it, runs the program
// again with the same command line, stores its exit code and returns true. Otherwise false.
bool RelaunchWithUnmanagedWindows(int* exit_code);

}  // namespace vcl::testing

#endif  // VCL_TESTING_WINESETUP_H
