#pragma once
// The runtime singles: each is its server model record itself plus an update stream (replaying, as the
// collections' stream). SetData copies a record's members and signals once; SetData with none does nothing;
// Clear empties without a signal.

#include <cstdint>
#include <memory>
#include <vector>

#include "Server/Models/Models.h"
#include "platform/rx/Subject.h"

template <class T>
class IRuntimeSingle {
public:
    virtual ~IRuntimeSingle() = default;
    virtual void SetData(const std::shared_ptr<T>& data) = 0;
    virtual void Clear() = 0;
};

// The update stream shared by the singles.
class RuntimeSingleStream {
public:
    Rx::Observable<Rx::Unit> OnUpdate() const { return _onUpdate; }

protected:
    void Notify() { _onUpdate.OnNext(Rx::Unit{}); }

private:
    Rx::ReplaySubject<Rx::Unit> _onUpdate;
};

class UserHomeSingle : public Server::Models::UserHome,
                       public IRuntimeSingle<Server::Models::UserHome>,
                       public RuntimeSingleStream {
public:
    void SetData(const std::shared_ptr<Server::Models::UserHome>& data) override;
    void Clear() override;
};

class EventSingle : public Server::Models::Event,
                    public IRuntimeSingle<Server::Models::Event>,
                    public RuntimeSingleStream {
public:
    void SetData(const std::shared_ptr<Server::Models::Event>& data) override;
    void Clear() override;
    bool IsEventDuring() const { return _isEventDuring; }

private:
    bool _isEventDuring = false;
};

class UserEventSingle : public Server::Models::UserEvent,
                        public IRuntimeSingle<Server::Models::UserEvent>,
                        public RuntimeSingleStream {
public:
    static constexpr std::int32_t DEFAULT_RATE = 1;

    void SetData(const std::shared_ptr<Server::Models::UserEvent>& data) override;
    // Keeps BuffRate.
    void Clear() override;
    // 1 plus the BuffValue of every buff whose item the user owns (RuntimeData::HasItem), from scratch.
    void CalcBuffRate(const std::vector<std::shared_ptr<Server::Models::EventBuff>>& buffs);
    std::int32_t BuffRate() const { return _buffRate; }

private:
    std::int32_t _buffRate = DEFAULT_RATE;
};

class PassportSingle : public Server::Models::Passport,
                       public IRuntimeSingle<Server::Models::Passport>,
                       public RuntimeSingleStream {
public:
    void SetData(const std::shared_ptr<Server::Models::Passport>& data) override;
    void Clear() override;
};

class UserPassportSingle : public Server::Models::UserPassport,
                           public IRuntimeSingle<Server::Models::UserPassport>,
                           public RuntimeSingleStream {
public:
    // The two ticket kinds of UseTiket.
    const std::int32_t UseTiketUseTrial = 1;
    const std::int32_t UseTiketUsePassport = 2;

    void SetData(const std::shared_ptr<Server::Models::UserPassport>& data) override;
    void Clear() override;

    // A trial ticket whose expiry is present and later than the server clock's now.
    bool IsTrial() const;
    bool IsPremium() const;
    bool TryGetTicketEndTime(Sys::DateTime& endtime) const;

    // Grades over the ascending list g of the rewards' distinct ConditionalNum values.
    std::int32_t GetCurrentGrade(const std::vector<std::int32_t>& gradeList) const;
    bool IsMaxGrade(const std::vector<std::int32_t>& gradeList) const;
    std::int32_t GetCurrentGradePoint(const std::vector<std::int32_t>& gradeList) const;
    std::int32_t GetNextGradePoint(const std::vector<std::int32_t>& gradeList) const;
};

// The login bonuses due (no update stream). SetData with none clears.
class LoginBonusCollention : public Server::Models::LoginBonusObject,
                             public IRuntimeSingle<Server::Models::LoginBonusObject> {
public:
    void SetData(const std::shared_ptr<Server::Models::LoginBonusObject>& data) override;
    void Clear() override;
};
