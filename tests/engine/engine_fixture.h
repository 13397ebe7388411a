#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backends/headless/headless_platform.h"
#include "engine/engine.h"
#include "engine/memory_store.h"

namespace twofold::testing {

// A component that writes every engine call it gets into a shared journal.
class Probe : public Component {
 public:
  Probe(std::vector<std::string>& journal, std::string name) : journal_(&journal), name_(std::move(name)) {}
  ~Probe() override { journal_->push_back("gone:" + name_); }
  std::function<void(Probe&)> onCreate, onFirstFrame, onEveryFrame;

 protected:
  void OnCreate() override {
    journal_->push_back("create:" + name_);
    if (onCreate) onCreate(*this);
  }
  void OnFirstFrame() override {
    journal_->push_back("first:" + name_);
    if (onFirstFrame) onFirstFrame(*this);
  }
  void EveryFrame() override {
    journal_->push_back("every:" + name_);
    if (onEveryFrame) onEveryFrame(*this);
  }

 private:
  std::vector<std::string>* journal_;
  std::string name_;
};

class EngineTest : public ::testing::Test {
 protected:
  Engine& engine() { return platform.GetEngine(); }
  Probe& AddProbe(SceneObject& object, const std::string& name) { return object.Add<Probe>(journal, name); }

  // Declared first so it outlives the engine, whose objects write into it as they go.
  std::vector<std::string> journal;
  MemoryPreferences prefs;
  HeadlessPlatform platform{prefs, 42};
};

}  // namespace twofold::testing
