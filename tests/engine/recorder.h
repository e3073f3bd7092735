/*
 * Journals a component's hooks in the order they are called, so a test can compare the list with
 * the expected sequence; recorders sharing one journal also show how their hooks interleave.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"

// A component that writes "<tag>.<hook>" into a shared journal.
class Recorder : public engine::Component {
 public:
  Recorder(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationFocus(bool focus) override { Note(focus ? "FocusGained" : "FocusLost"); }

  // Public, so a test can put entries of its own between the hooks.
  void Note(const std::string& what) { journal_->push_back(tag_ + "." + what); }

 private:
  // Not owned: it must outlive the component, whose OnDestroy still writes to it.
  std::vector<std::string>* journal_;
  std::string tag_;
};
