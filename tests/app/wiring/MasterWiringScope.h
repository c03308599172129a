#pragma once
// The program's master wiring installed over a master manager for the length of a test, and everything it
// replaced put back afterwards (the crypto key and language hooks, the state lookups, the text source, the item
// icons and the resource loaders' table).

#include <functional>
#include <memory>
#include <string>

#include "app/common/loaders/ResourceTable.h"
#include "app/common/services/SpriteManager.h"
#include "app/common/state/StateMaster.h"
#include "app/common/ui/TextSetter.h"
#include "app/master/MasterManager.h"
#include "app/master/MasterText.h"
#include "app/wiring/MasterWiring.h"

namespace WiringTest {

class MasterWiringScope {
public:
    explicit MasterWiringScope(MasterManager& masters)
        : _key(MasterManager::MasterCryptoKey()),
          _language(MasterTextLanguage()),
          _initialized(Common::View::TextSetterSource::IsInitialized),
          _text(Common::View::TextSetterSource::GetTextByKey),
          _icon(ItemIconSource::IconFileOf),
          _resources(ResourceTables::Current()) {
        MasterWiring::Install(masters);
    }
    ~MasterWiringScope() {
        ResourceTables::Install(_resources);
        ItemIconSource::IconFileOf = _icon;
        Common::View::TextSetterSource::GetTextByKey = _text;
        Common::View::TextSetterSource::IsInitialized = _initialized;
        StateMaster::Install(nullptr);
        MasterTextLanguage() = _language;
        MasterManager::MasterCryptoKey() = _key;
    }
    MasterWiringScope(const MasterWiringScope&) = delete;
    MasterWiringScope& operator=(const MasterWiringScope&) = delete;

private:
    std::function<std::string()> _key;
    std::function<int()> _language;
    decltype(Common::View::TextSetterSource::IsInitialized) _initialized;
    decltype(Common::View::TextSetterSource::GetTextByKey) _text;
    decltype(ItemIconSource::IconFileOf) _icon;
    std::shared_ptr<const IResourceTable> _resources;
};

}  // namespace WiringTest
