#pragma once
// Where the sound goes.

namespace kavo::media {

// True when the machine has a sound device or a sound server to play to: an ALSA device
// under /dev/snd, a PULSE_SERVER, or a sound server's socket in the user's runtime folder.
// Headless machines have none; their players use a fake sink outright.
bool hasSoundOutput();

} // namespace kavo::media
