/*
 * Lets tests check hook order by comparing one list of strings.
 */
#pragma once
// A component that records its lifecycle calls as "<name>.<Hook>" lines.

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace TestSupport {

class Probe : public Engine::Component {
public:
    // Shared by all probes, so calls of several objects appear in one sequence; tests must clear
    // it themselves.
    static inline std::vector<std::string> calls;
    // Read at each call, so a change affects later entries but not recorded ones.
    std::string label = "probe";

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationQuit() override { Record("OnApplicationQuit"); }

private:
    void Record(const char* hook) { calls.push_back(label + "." + hook); }
};

}  // namespace TestSupport
