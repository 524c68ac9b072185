// Sound on OpenAL, shared by the desktop window and the web build. Only
// <AL/al.h> and <AL/alc.h> are used; clips are decoded from Ogg Vorbis with
// stb_vorbis (compiled once in platform/stb/stb_impl.cpp) the first time
// they play and kept as OpenAL buffers.
//
// Usage from a front end:
//   auto audio = MakeOpenAlAudio(assetRoot, log);   // never null
//   engine.SetAudio(audio.get());
//   ...
//   PauseAllAudio(audio.get(), true);   // window hidden or minimised
//   PauseAllAudio(audio.get(), false);  // back again: resumes where it was
//   engine.SetAudio(nullptr);           // before `audio` goes away
//
// With no audio device the returned device is silent and writes one log
// line; the engine times clips itself, so every wait on a clip still holds.
// Overlapping one-shots each get their own voice (up to 32 at once; the
// oldest one-shot gives way when all are busy); loops keep their voice
// until stopped.
//
// On the web, browsers start the audio context suspended: call
// ResumeAudioAfterGesture(audio) from a touchend/click handler.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"

std::unique_ptr<eng::AudioDevice> MakeOpenAlAudio(const std::string& assetRoot, void (*log)(const std::string&));
void PauseAllAudio(eng::AudioDevice* device, bool paused);
void ResumeAudioAfterGesture(eng::AudioDevice* device);
// True when `device` came from MakeOpenAlAudio and has a real output.
bool AudioIsLive(eng::AudioDevice* device);

#if !defined(__EMSCRIPTEN__)
// The same sound on OpenAL's loopback device (ALC_SOFT_loopback): nothing
// plays; RenderAudio mixes the next `frames` stereo 16-bit frames at `rate`
// into `out`, so tests hear exactly what a player would. Null when the
// OpenAL library has no loopback device.
std::unique_ptr<eng::AudioDevice> MakeOpenAlLoopbackAudio(const std::string& assetRoot, void (*log)(const std::string&),
                                                          int rate);
void RenderAudio(eng::AudioDevice* device, short* out, int frames);
#endif
