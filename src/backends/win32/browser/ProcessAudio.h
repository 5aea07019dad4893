#pragma once

namespace mc {

// Silences this process's sound on the default output device (its default audio session) while
// at least one caller holds it silenced: each true is matched by a false. Nothing happens where
// the system has no output device. For the user-interface thread.
void MuteProcessAudio(bool muted);
// Whether a caller holds the sound silenced now, whether or not there is a device to silence.
bool ProcessAudioHeldMuted();

}  // namespace mc
