#pragma once
// The single owner of the 29 master-table wrappers and the one place that (re)loads master data.
//
// InitializeLocalAsync reads the shipped local masters once per run and indexes LocalText. InitializeAsync
// releases the caches, loads the archive with the server's master key and re-indexes the 28 remote wrappers in
// a fixed order. A failed load logs "読み込み失敗：" + message, yields false and leaves every wrapper answering
// from the previous data. Callers must not overlap two initialisations.
#include <functional>
#include <string>

#include "app/master/MasterGameConstant.h"
#include "app/master/MasterHomeTables.h"
#include "app/master/MasterItemTables.h"
#include "app/master/MasterMetaTables.h"
#include "app/master/MasterText.h"
#include "framework/MasterDataManager.h"
#include "platform/tasks/Task.h"

class MasterManager {
public:
    static MasterManager& Instance();
    explicit MasterManager(Orvane::MasterDataManager& data = Orvane::MasterDataManager::Instance());
    MasterManager(const MasterManager&) = delete;
    MasterManager& operator=(const MasterManager&) = delete;

    // The server information's master key (the app installs it in MasterWiring); "" by default (the
    // container's default pass phrase).
    static std::function<std::string()>& MasterCryptoKey();

    Tasks::Task<bool> InitializeAsync();
    Tasks::Task<bool> InitializeLocalAsync();
    bool IsInitialized() const { return _isRemoteInitialized && _isLocalInitialized; }
    bool IsLocalInitialized() const { return _isLocalInitialized; }

    MasterApiResultCode& ApiResultCode() { return _apiResultCode; }
    MasterItem& Item() { return _item; }
    MasterGameConstant& GameConstant() { return _gameConstant; }
    MasterText& Text() { return _text; }
    MasterMission& Mission() { return _mission; }
    MasterCost& Cost() { return _cost; }
    MasterSong& Song() { return _song; }
    MasterAccessory& Accessory() { return _accessory; }
    MasterCostume& Costume() { return _costume; }
    MasterSpot& Spot() { return _spot; }
    MasterCutIn& CutIn() { return _cutIn; }
    MasterLvUp& LvUp() { return _lvUp; }
    MasterLvCap& LvCap() { return _lvCap; }
    MasterSkill& Skill() { return _skill; }
    MasterStoryCondition& StoryCondition() { return _storyCondition; }
    MasterItemPackage& ItemPackage() { return _itemPackage; }
    MasterLoginBonus& LoginBonus() { return _loginBonus; }
    MasterLoginBonusCondition& LoginBonusCondition() { return _loginBonusCondition; }
    MasterGachaGroup& GachaGroup() { return _gachaGroup; }
    MasterGachaCampaign& GachaCampaign() { return _gachaCampaign; }
    MasterAdvertisement& Advertisement() { return _advertisement; }
    MasterShopItemSet& ShopItemSet() { return _shopItemSet; }
    MasterHomeTalk& HomeTalk() { return _homeTalk; }
    MasterHomeBanner& HomeBanner() { return _homeBanner; }
    MasterHelp& Help() { return _help; }
    MasterFriend& Friend() { return _friend; }
    MasterClassmateItem& ClassmateItem() { return _classmateItem; }
    MasterResourceData& ResourceData() { return _resourceData; }
    MasterLocalText& LocalText() { return _localText; }

private:
    void InitializeMasters();
    void InitializeLocalMasters();

    Orvane::MasterDataManager& _data;
    bool _isLocalInitialized = false;
    bool _isRemoteInitialized = false;

    MasterApiResultCode _apiResultCode;
    MasterItem _item;
    MasterGameConstant _gameConstant;
    MasterText _text;
    MasterMission _mission;
    MasterCost _cost;
    MasterSong _song;
    MasterAccessory _accessory;
    MasterCostume _costume;
    MasterSpot _spot;
    MasterCutIn _cutIn;
    MasterLvUp _lvUp;
    MasterLvCap _lvCap;
    MasterSkill _skill;
    MasterStoryCondition _storyCondition;
    MasterItemPackage _itemPackage;
    MasterLoginBonus _loginBonus;
    MasterLoginBonusCondition _loginBonusCondition;
    MasterGachaGroup _gachaGroup;
    MasterGachaCampaign _gachaCampaign;
    MasterAdvertisement _advertisement;
    MasterShopItemSet _shopItemSet;
    MasterHomeTalk _homeTalk;
    MasterHomeBanner _homeBanner;
    MasterHelp _help;
    MasterFriend _friend;
    MasterClassmateItem _classmateItem;
    MasterResourceData _resourceData;
    MasterLocalText _localText;
};
