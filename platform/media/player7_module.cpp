// The module of the version 7 and later player control.

#include "platform/media/player7_control.h"
#include "platform/media/player_factory.h"

namespace {

kavo::media::PlayerFactory<kavo::media::Player7Control> g_factory(kavo::media::kPlayer7Clsid,
                                                                  "Kavo.MediaPlayer7.1");

} // namespace
