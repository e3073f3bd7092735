#include "content/save_manager.h"

void SaveManager::Init() { File(); }

std::string SaveManager::WithExtension(std::string_view path) {
  const size_t dot = path.find('.');
  if (dot == std::string_view::npos || dot == 0) return std::string(path) + ".es3";
  return std::string(path);
}

engine::SaveFile& SaveManager::File() {
  if (!saveFile) OpenSaveFile();
  return *saveFile;
}

void SaveManager::OpenSaveFile() {
  saveFile.emplace(WithExtension(saveFilePath));
  if (saveFile->Load<int32_t>(kMarkerKey, 0) == kMarkerValue) return;
  saveFile->Save<int32_t>(kMarkerKey, kMarkerValue);
  saveFile->Sync();
}
