// The sprite service over the program's master wiring: item icons from the item table, pictures through the
// resource loaders and the master manager's resource wrapper, both fed with an archive built by the table tool.

#include "app/common/services/SpriteManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/core/Exception.h"
#include "platform/engine/Application.h"
#include "tests/app/master/MasterTestSupport.h"
#include "tests/app/wiring/MasterWiringScope.h"
#include "tests/support/PngBytes.h"

namespace fs = std::filesystem;

namespace {
using TestSupport::PngHeader;
}  // namespace

// Gives the sprite service a master table, picture files on disk and a template of its own. SetUp
// writes the pictures, opens the wiring and loads the tables before any test asks for the
// instance. Tests then await the service's tasks and tell pictures apart by width or by pointer.
class SpriteManagerTest : public MasterTest::MasterFixture {
protected:
    void SetUp() override {
        MasterFixture::SetUp();
        // Each picture has its own width, so Width() tells which file a sprite was loaded from: 11
        // means icon_11001 and 5 means Item/icon_gem.
        for (auto [name, w] : {std::pair{"icon_11001", 11}, {"icon_11003", 13}, {"icon_system_ticket_gacha", 16},
                               {"Item/icon_gem", 5}})
            Write(std::string(name) + ".png", PngHeader(static_cast<std::uint32_t>(w), 4));
        _wiring.emplace(_masters);
        // The sample items (11002's icon file is "Item/icon_gem", 20001's is empty) with built-in pictures.
        ASSERT_TRUE(LoadRemote(MasterTest::Replace(MasterTest::SampleTables(), MasterTest::Table("resource_datas", R"({"list":[
            {"id": 1, "type": 2, "path": "icon_11001"},
            {"id": 2, "type": 2, "path": "icon_11003"},
            {"id": 3, "type": 2, "path": "icon_system_ticket_gacha"},
            {"id": 100003, "type": 2, "path": "Item/icon_gem"}]})"))));
        // Built-in sprites are compared by pointer, so their equal sizes of 1 by 1 do not matter.
        for (int i = 0; i < 6; ++i) _buttons.push_back(std::make_shared<Engine::Sprite>("btn" + std::to_string(i), 1, 1));
        for (int i = 0; i < 3; ++i) {
            _white.push_back(std::make_shared<Engine::Sprite>("w" + std::to_string(i), 1, 1));
            _pink.push_back(std::make_shared<Engine::Sprite>("p" + std::to_string(i), 1, 1));
        }
        Engine::Resources::RegisterTemplate("Prefabs/Manager/SpriteManager", [this](Engine::GameObject& root) {
            auto manager = root.AddComponent<SpriteManager>();
            manager->_sprButton = _buttons;
            manager->_sprTabW = _white;
            manager->_sprTabP = _pink;
        });
        // Loading the tables may log, and the tests count errors, so they start from an empty log.
        Log().Clear();
    }
    void TearDown() override {
        // Closed before the master fixture is torn down, because the wiring was built over that
        // fixture's masters.
        _wiring.reset();
        Engine::Resources::Unregister("Prefabs/Manager/SpriteManager");
        MasterFixture::TearDown();
    }
    static void Write(const std::string& key, const std::string& bytes) {
        fs::path file = fs::path(Engine::Application::StreamingAssetsPath()) / "Resources" / key;
        // A key may contain a folder, as Item/icon_gem.png does, and opening a file for writing
        // does not create one.
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    template <class T>
    T Await(const Tasks::Task<T>& task) {
        // The loads finish over several frames, so frames are stepped until the task is done, 100
        // at most. A task already complete costs none.
        for (int i = 0; i < 100 && !task.IsCompleted(); ++i) Step();
        return task.GetResult();
    }

    // Optional so that SetUp and TearDown decide when the wiring opens and closes, not the
    // fixture's own lifetime.
    std::optional<WiringTest::MasterWiringScope> _wiring;
    std::vector<Engine::SpritePtr> _buttons, _white, _pink;
};

TEST_F(SpriteManagerTest, CostIconsShareTheirPictures) {
    auto manager = SpriteManager::Instance();
    ASSERT_TRUE(manager);
    auto gem = Await(manager->GetCostIcon(11001));
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->Width(), 11);
    // Equal pointers, not just equal widths: two items with one cost picture must share a single
    // sprite.
    EXPECT_EQ(Await(manager->GetCostIcon(11002)), gem);
    EXPECT_EQ(Await(manager->GetCostIcon(11003))->Width(), 13);
    auto ticket = Await(manager->GetCostIcon(12001));
    ASSERT_TRUE(ticket);
    EXPECT_EQ(Await(manager->GetCostIcon(16001)), ticket);
    // An item without a cost picture gives null and an error in the log that names it; nothing is
    // thrown.
    EXPECT_EQ(Await(manager->GetCostIcon(11004)), nullptr);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "■コストアイコンの指定がありません itemId:11004"));
}

TEST_F(SpriteManagerTest, ItemIconsComeFromTheItemsIconFile) {
    auto manager = SpriteManager::Instance();
    auto icon = Await(manager->GetItemIcon(11002));
    ASSERT_TRUE(icon);
    // The width of 5 shows that the file came from the item table's icon column and not from a
    // name made out of the id 11002.
    EXPECT_EQ(icon->Width(), 5);
    EXPECT_EQ(Await(manager->GetSprite("Item/icon_gem")), icon);  // one cached picture
    // An empty icon file, and an item the table lacks (the item table logs its own miss first).
    for (auto [id, errors] : {std::pair{20001, 1}, {99999, 2}}) {
        Log().Clear();
        EXPECT_EQ(Await(manager->GetItemIcon(id)), nullptr);
        // 20001 is in the table with an empty icon file, so only the service complains. 99999 is
        // not there, so the table's own error comes on top and makes two.
        EXPECT_EQ(Log().Count(Sys::LogType::Error), errors) << id;
        EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "アイコンファイル未解決:" + std::to_string(id)));
    }
    // An icon file the resource table does not list.
    Log().Clear();
    // The cost icon of this same item loads, but its item icon is another file,
    // Item/icon_gem_paid, which the resource table in SetUp leaves out. The result is null and the
    // miss is logged once.
    EXPECT_EQ(Await(manager->GetItemIcon(11001)), nullptr);
    EXPECT_EQ(Log().Count("■resource_datasマスタに登録がないファイル:Item/icon_gem_paid"), 1);
}

TEST_F(SpriteManagerTest, ButtonsAndTabsFromTheTemplate) {
    auto manager = SpriteManager::Instance();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(manager->GetBtnSprite(i), _buttons[i]);
    for (int tab = 0; tab < 3; ++tab) {
        EXPECT_EQ(manager->GetTabSprite(0, tab), _pink[tab]);
        EXPECT_EQ(manager->GetTabSprite(2, tab), _white[tab]);
        // Types 1 and 3 belong to no set and give null without throwing, unlike a position outside
        // the set.
        EXPECT_EQ(manager->GetTabSprite(1, tab), nullptr);
        EXPECT_EQ(manager->GetTabSprite(3, tab), nullptr);
    }
    // 6 is the first index past the six buttons and -1 lies before the first tab. Both are range
    // errors, not null results.
    EXPECT_THROW(manager->GetBtnSprite(6), Sys::ArgumentOutOfRangeException);
    EXPECT_THROW(manager->GetTabSprite(0, -1), Sys::ArgumentOutOfRangeException);
}
