// Win32 backend, browser: the process's audio session, silenced for muted pages.
#include "backends/win32/browser/ProcessAudio.h"

#include <audiopolicy.h>
#include <mmdeviceapi.h>
#include <wrl/client.h>

namespace mc {
namespace {

using Microsoft::WRL::ComPtr;

// Counts the callers that want the process silent and passes only the changes between none and
// some on to the audio session.
int mutedHolders = 0;

void SetSessionMute(bool mute) {
  ComPtr<IMMDeviceEnumerator> devices;
  ComPtr<IMMDevice> output;
  ComPtr<IAudioSessionManager> sessions;
  ComPtr<ISimpleAudioVolume> volume;
  if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&devices))) ||
      FAILED(devices->GetDefaultAudioEndpoint(eRender, eConsole, &output)) ||
      FAILED(output->Activate(__uuidof(IAudioSessionManager), CLSCTX_INPROC_SERVER, nullptr, &sessions)) ||
      FAILED(sessions->GetSimpleAudioVolume(nullptr, FALSE, &volume))) {
    // Any failed step leaves the sound as it was, while the count still moves.
    return;
  }
  volume->SetMute(mute ? TRUE : FALSE, nullptr);
}

}  // namespace

void MuteProcessAudio(bool muted) {
  const bool wasMuted = mutedHolders > 0;
  mutedHolders += muted ? 1 : (mutedHolders > 0 ? -1 : 0);
  // With two holders, the first release goes from 2 to 1 and leaves the session muted; the second
  // reaches 0 and restores the sound.
  if ((mutedHolders > 0) != wasMuted) SetSessionMute(mutedHolders > 0);
}

bool ProcessAudioHeldMuted() { return mutedHolders > 0; }

}  // namespace mc
