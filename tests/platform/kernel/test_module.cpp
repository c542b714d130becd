// A small module with resources of its own, loaded by the kernel tests.
#include "platform/win32.h"

extern "C" HINSTANCE kernelTestModuleHandle() {
    return kavo::kernel::thisModule();
}
