#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/resources.h"

// The clip of the built-in resources at `path` (no extension), null when
// there is none. A file that cannot be read counts as none, with an error
// naming it in the log, so a bad sound never stops the game.
std::shared_ptr<engine::AudioClip> LoadBuiltInClip(std::string_view path);

// The same load as a request that reports done on the next frame.
std::shared_ptr<engine::ResourceRequest<engine::AudioClip>> LoadBuiltInClipAsync(std::string_view path);
