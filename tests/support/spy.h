// A component that records every lifecycle call it receives, in order, into a shared journal:
// the way to test the order of the engine's hooks.
#pragma once

#include <string>
#include <vector>

#include "engine/world.h"

namespace Kestrune::Testing {

struct Journal {
    std::vector<std::string> calls;
    void Add(const std::string& who, const char* what) { calls.push_back(who + "." + what); }
    // Calls of one spy, without its name: {"Awake", "OnEnable", ...}
    std::vector<std::string> Of(const std::string& who) const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c.rfind(who + ".", 0) == 0) out.push_back(c.substr(who.size() + 1));
        }
        return out;
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }
};

class Spy : public Engine::Component {
public:
    explicit Spy(Journal* j = nullptr) : journal(j) {}
    Journal* journal = nullptr;
    std::string label;  // defaults to the object's name
    bool recordUpdates = true;

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override {
        if (recordUpdates) Record("FixedUpdate");
    }
    void Update() override {
        if (recordUpdates) Record("Update");
    }
    void LateUpdate() override {
        if (recordUpdates) Record("LateUpdate");
    }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }

private:
    void Record(const char* what) {
        if (journal) journal->Add(label.empty() ? gameObject().name() : label, what);
    }
};

// Moves its object out of the tree being destroyed, from its OnDestroy: the object outlives its
// destruction (the fault the between-frame checks of World and TweenService look for).
class Escaper : public Engine::Component {
public:
    void OnDestroy() override { gameObject().SetParent(nullptr); }
};

}  // namespace Kestrune::Testing
