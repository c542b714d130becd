// The module of the 6.4 player control.

#include "platform/media/player64_control.h"
#include "platform/media/player_factory.h"

namespace {

kavo::media::PlayerFactory<kavo::media::Player64Control> g_factory(kavo::media::kPlayer64Clsid,
                                                                   "Kavo.MediaPlayer64.1");

} // namespace
