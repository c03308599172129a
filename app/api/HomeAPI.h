#pragma once
// The tapping game's traffic: the whole home state, hearts earned while away, level-ups, heart reports, layout
// changes, skills and classmate items. One request per operation; each gives true after storing the answer.
// An answer that lacks a record the operation stores skips that store and keeps the rest.

#include <cstdint>

#include "framework/network/NetworkModelBase.h"

class HomeAPI : public Orvane::Network::NetworkModelBase {
public:
    Tasks::Task<bool> GetHomeInfo();
    Tasks::Task<bool> GetComebackBonus();
    Tasks::Task<bool> HeartCount(double addHeartCount, double totalHeartCount, std::int32_t addClickCount,
                                 std::int32_t passportPoint);
    // Stores nothing.
    Tasks::Task<bool> ItemLvUp(std::int32_t itemId, std::int32_t addLv, double addHeartCount, double totalHeartCount);
    Tasks::Task<bool> ChangeCostume(std::int32_t costumeId, double addHeartCount, double totalHeartCount);
    Tasks::Task<bool> ChangeSpot(std::int32_t spotId, double addHeartCount, double totalHeartCount);
    Tasks::Task<bool> PutAccessory(std::int32_t accessoryId, std::int32_t slot, bool isRemove, double addHeartCount,
                                   double totalHeartCount);
    Tasks::Task<bool> UseSkill(std::int32_t skillId);
    Tasks::Task<bool> UseFriend(std::int32_t friendId);

private:
    Tasks::Task<bool> SetLayout(std::int32_t itemId, std::int32_t slot, bool isRemove, double addHeartCount,
                                double totalHeartCount);
};
