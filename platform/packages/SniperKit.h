#pragma once
// The sniper kit: first-person controller and motor, gun handler, guns, bullets,
// hit receivers, the sound-on-hit effect and a small character damage manager.
#include "platform/packages/sniper/Bullet.h"
#include "platform/packages/sniper/CharacterDamageManager.h"
#include "platform/packages/sniper/CharacterMotor.h"
#include "platform/packages/sniper/FPSController.h"
#include "platform/packages/sniper/Gun.h"
#include "platform/packages/sniper/GunHandler.h"
#include "platform/packages/sniper/HitReceiver.h"
#include "platform/packages/sniper/SoundOnHit.h"
