/*
 * Loads master data through one data manager and then initialises the table wrappers from it. The
 * remote and local paths share a shape: the load is awaited inside a try, a std::exception becomes
 * a log line and false, and only a successful load goes on to the wrappers and sets that path's
 * flag. IsInitialized needs both flags, so each path must have succeeded once.
 */
#include "app/master/MasterManager.h"

MasterManager& MasterManager::Instance() {
    static MasterManager instance;
    return instance;
}

MasterManager::MasterManager(Orvane::MasterDataManager& data) : _data(data) {}

// Hands out the provider by reference, so assigning to the result replaces it for later loads.
std::function<std::string()>& MasterManager::MasterCryptoKey() {
    static std::function<std::string()> provider = [] { return std::string(); };
    return provider;
}

Tasks::Task<bool> MasterManager::InitializeAsync() {
    bool loaded = false;
    try {
        // Calling an emptied std::function throws, so it is tested first. The key is asked for
        // anew on each load.
        std::string key = MasterCryptoKey() ? MasterCryptoKey()() : std::string();
        _data.Release();
        co_await _data.LoadAsync(key);
        loaded = true;
    } catch (const std::exception& e) {
        Sys::Debug::LogError("読み込み失敗：" + std::string(e.what()));
    }
    if (!loaded) co_return false;
    // Runs outside the try, so an exception from a wrapper is not turned into false, and the flag
    // below is not set.
    InitializeMasters();
    _isRemoteInitialized = true;
    // Reads through _text, so this line has to stay after InitializeMasters.
    Sys::Debug::Log("リモートマスターデータ読み込み終了（非同期）test:" + _text.GetTextByKey("DOWNLOAD_NOTICE").Value());
    co_return true;
}

Tasks::Task<bool> MasterManager::InitializeLocalAsync() {
    // A repeated call answers true without loading again, while a failed load leaves the flag
    // false and can be retried. The remote path has no such guard and reloads on each call.
    if (_isLocalInitialized) co_return true;
    bool loaded = false;
    try {
        co_await _data.LoadLocalAsync();
        loaded = true;
    } catch (const std::exception& e) {
        Sys::Debug::LogError("読み込み失敗：" + std::string(e.what()));
    }
    if (!loaded) co_return false;
    InitializeLocalMasters();
    _isLocalInitialized = true;
    Sys::Debug::Log("ローカルマスターデータ読み込み終了（非同期）");
    co_return true;
}

void MasterManager::InitializeMasters() {
    _apiResultCode.Initialize(_data);
    _item.Initialize(_data);
    _gameConstant.Initialize(_data);
    _text.Initialize(_data);
    _mission.Initialize(_data);
    _cost.Initialize(_data);
    _song.Initialize(_data);
    _accessory.Initialize(_data);
    _costume.Initialize(_data);
    _spot.Initialize(_data);
    _cutIn.Initialize(_data);
    _lvUp.Initialize(_data);
    _lvCap.Initialize(_data);
    _skill.Initialize(_data);
    _storyCondition.Initialize(_data);
    _itemPackage.Initialize(_data);
    _loginBonus.Initialize(_data);
    _loginBonusCondition.Initialize(_data);
    _gachaGroup.Initialize(_data);
    _gachaCampaign.Initialize(_data);
    _advertisement.Initialize(_data);
    _shopItemSet.Initialize(_data);
    _homeTalk.Initialize(_data);
    _homeBanner.Initialize(_data);
    _help.Initialize(_data);
    _friend.Initialize(_data);
    _resourceData.Initialize(_data);
    _classmateItem.Initialize(_data);
}

void MasterManager::InitializeLocalMasters() { _localText.Initialize(_data); }
