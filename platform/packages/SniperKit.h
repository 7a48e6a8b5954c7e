#pragma once
// The sniper kit: first-person controller and motor, gun handler, guns, bullets,
// hit receivers, the sound-on-hit effect, a small character damage manager and the
// switch that keeps on-screen touch controls to phones.
#include "platform/packages/sniper/Bullet.h"
#include "platform/packages/sniper/CharacterDamageManager.h"
#include "platform/packages/sniper/CharacterMotor.h"
#include "platform/packages/sniper/FPSController.h"
#include "platform/packages/sniper/Gun.h"
#include "platform/packages/sniper/GunHandler.h"
#include "platform/packages/sniper/HitReceiver.h"
#include "platform/packages/sniper/MobileOnly.h"
#include "platform/packages/sniper/SoundOnHit.h"
