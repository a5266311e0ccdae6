#pragma once
// Sound for game code: sources that play synthesised clips, and the listener's global volume.
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_description.h"
