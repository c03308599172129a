#pragma once
// The home screen's carousel and talk in the Home scene as the program builds it (the home screen's fixture),
// with the master banners and home talks of a test class: a class sets _banners or _talks in its constructor.

#include <string>

#include "tests/app/home/screen/HomeScreenFixture.h"
#include "tests/app/master/MasterTestSupport.h"

namespace HomeTalkTest {

class TalkFixture : public HomeScreenTest::HomeScreenFixture {
protected:
    MasterDataTest::Tables MasterTables() override {
        auto tables = HomeScreenFixture::MasterTables();
        if (!_banners.empty()) tables = MasterTest::Replace(std::move(tables), MasterTest::Table("home_banners", _banners));
        if (!_talks.empty()) tables = MasterTest::Replace(std::move(tables), MasterTest::Table("home_talks", _talks));
        return tables;
    }
    static HomeModel& Model() { return *Home()->_model; }

    // Master tables as JSON; empty keeps the sample table.
    std::string _banners;
    std::string _talks;
};

}  // namespace HomeTalkTest
