/*
 * Turns a resource load that can throw into one that answers null, so callers test a pointer
 * instead of catching.
 */
#include "framework/sound_clips.h"

#include <exception>
#include <string>

#include "engine/log.h"
#include "engine/time.h"

std::shared_ptr<engine::AudioClip> LoadBuiltInClip(std::string_view path) {
  try {
    return engine::Resources::Load<engine::AudioClip>(path);
  } catch (const std::exception& e) {
    engine::Log::Error("sound '" + std::string(path) + "' cannot be loaded: " + e.what());
    return nullptr;
  }
}

std::shared_ptr<engine::ResourceRequest<engine::AudioClip>> LoadBuiltInClipAsync(std::string_view path) {
  // The load has already finished here; the current frame number only dates the request.
  return std::make_shared<engine::ResourceRequest<engine::AudioClip>>(LoadBuiltInClip(path),
                                                                      engine::Time::FrameCount());
}
