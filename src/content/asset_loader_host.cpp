/*
 * Stores the loader before starting its routine, because the routine comes from that stored
 * object.
 */
#include "content/asset_loader_host.h"

#include "app/game_launch.h"
#include "engine/engine.h"

void AssetLoaderHost::Init(std::unique_ptr<IAssetLoader> loader) {
  loader_ = std::move(loader);
  engine::Engine::Get().Routines().Start(loader_->Init(), GameLaunch::_instance.Get());
}
