/*
 * Decides whether sound can be played by looking for signs of a server or device, without
 * connecting to or opening one. Environment variables that are set but empty count as unset.
 */
#include "platform/media/audio_output.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace kavo::media {

namespace {

bool pathExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool hasAlsaDevice() {
    std::error_code ec;
    std::filesystem::directory_iterator it("/dev/snd", ec);
    // A missing or unreadable folder and an empty one both mean no device.
    return !ec && it != std::filesystem::directory_iterator();
}

} // namespace

bool hasSoundOutput() {
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server)
        return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::filesystem::path dir(runtime);
        if (pathExists(dir / "pulse" / "native") || pathExists(dir / "pipewire-0"))
            return true;
    }
    return hasAlsaDevice();
}

} // namespace kavo::media
