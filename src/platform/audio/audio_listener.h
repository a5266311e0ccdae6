#pragma once
// The global volume every sound is heard at.

namespace bs {

/// The ear of the game. Its volume scales every AudioSource; it lives in the AudioModule and is
/// not saved (the game stores its own sound setting).
class AudioListener {
public:
    /// 0..1, default 1; 1 without an audio module.
    static float volume();
    /// Clamped to 0..1. At 0 sources still play unheard (isPlaying stays true, time advances);
    /// raising it again does not replay anything. Does nothing without an audio module.
    static void setVolume(float volume);
};

}  // namespace bs
