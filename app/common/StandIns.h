#pragma once
// Minimal forms of services that other parts of the app own, so that start-up and scene changes run before
// those parts land. Each keeps the name and the operations the framework calls; replace them as the real
// services arrive.

#include "framework/Singleton.h"

// The attribution service (template "Prefabs/Manager/AdjustManager"): Initialize configures and starts it.
class AdjustManager final : public Orvane::Singleton<AdjustManager> {
public:
    static Orvane::TemplateAttribute Template() { return Orvane::TemplateAttribute("Prefabs/Manager/AdjustManager"); }
    void Initialize() { ++_initializeCalls; }
    int InitializeCalls() const { return _initializeCalls; }

private:
    int _initializeCalls = 0;
};

// The server-day check. Until login arms it, CheckNextDay answers false. Without the server clock the armed
// check answers whether the day was marked as rolled over (tests mark it).
class DateManager final : public Orvane::Singleton<DateManager> {
public:
    bool CheckNextDay() const { return _armed && _dayRolledOver; }
    void SetNextDay() { _armed = true; }
    void SetDayRolledOver(bool rolledOver) { _dayRolledOver = rolledOver; }
    void Disarm() { _armed = false; }

private:
    bool _armed = false;
    bool _dayRolledOver = false;
};
