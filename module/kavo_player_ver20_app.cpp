/*
 * Defines the single module object, whose start and exit pass straight to COleControlModule.
 */
#include "module/kavo_player_ver20_app.h"

namespace {

CKavoPlayerVer20App theApp;

} // namespace

BOOL CKavoPlayerVer20App::InitInstance() {
    return COleControlModule::InitInstance();
}

int CKavoPlayerVer20App::ExitInstance() {
    return COleControlModule::ExitInstance();
}
