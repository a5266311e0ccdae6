#pragma once
// Sound for game code: sources that play synthesised clips, and the listener's global volume.
#include "platform/audio_listener.h"
#include "platform/audio_module.h"
#include "platform/audio_source.h"
#include "platform/sound_description.h"
