/*
 * Checks the JSON form of the server-info, session and maintenance models. Literals are read and
 * written back through the shared round-trip cases, then Read and Write are called directly for
 * missing keys and default values. The models are flat, so the lambdas have no nested pointers to
 * test before use.
 */
#include <gtest/gtest.h>

#include "Server/Models/Models.h"
#include "tests/Server/Models/ModelTestSupport.h"

namespace {

using namespace Server::Models;
using namespace ModelTest;

// Every model of the family from a literal answer with every key set: the members read as written and the
// model writes back exactly the same compact text.
TEST(AppModelsTest, LiteralsReadIntoTheirMembersAndWriteBackUnchanged) {
    const std::vector<RoundTripCase> cases{
        Case<GetServerInfoRequest>(
            R"({"platform_id":1,"version":"s2"})",
            [](const GetServerInfoRequest& m) {
                EXPECT_EQ(m.PlatformId, 1);
                EXPECT_EQ(m.Version, "s2");
            }),
        Case<GetServerInfoResponse>(
            R"({"client_version":"s3","hostname":"s4","client_update_location":"s5","asset_bundle_hostname":"s6",)"
            R"("resources_hostname":"s7","catalog_key":"s8","source_version":"s9","commit_hash":"s10",)"
            R"("master_crypto_key":"s11","forced_update":12})",
            [](const GetServerInfoResponse& m) {
                // The values run from s3 to 12 in key order. With so many string members side by
                // side, two swapped bindings would still write back matching text, and only these
                // checks would notice.
                EXPECT_EQ(m.ClientVersion, "s3");
                EXPECT_EQ(m.Hostname, "s4");
                EXPECT_EQ(m.ClientUpdateLocation, "s5");
                EXPECT_EQ(m.AssetBundleHostname, "s6");
                EXPECT_EQ(m.ResourcesHostname, "s7");
                EXPECT_EQ(m.CatalogKey, "s8");
                EXPECT_EQ(m.SourceVersion, "s9");
                EXPECT_EQ(m.CommitHash, "s10");
                EXPECT_EQ(m.MasterCryptoKey, "s11");
                EXPECT_EQ(m.ForcedUpdate, 12);
            }),
        Case<MakeSessionResponse>(
            R"({"session_id":"s13","temporary_common_key":"s14"})",
            [](const MakeSessionResponse& m) {
                EXPECT_EQ(m.SessionId, "s13");
                EXPECT_EQ(m.TemporaryCommonKey, "s14");
            }),
        Case<CheckMaintenanceStateResponse>(
            R"({"maintenance_state":15})",
            [](const CheckMaintenanceStateResponse& m) {
                EXPECT_EQ(m.MaintenanceState, 15);
            }),
    };
    for (const RoundTripCase& c : cases) c.Run();
}

}  // namespace
namespace {

using namespace Server::Models;
using namespace ModelTest;

TEST(AppModelsTest, AbsentKeysKeepConstructorValues) {
    const auto m = Read<GetServerInfoResponse>(R"({"client_version":"1.2.0","master_crypto_key":"k"})");
    // A missing string key leaves null, which the string type keeps apart from empty text. A
    // missing number leaves 0, so a caller cannot tell an absent forced_update from one sent as 0.
    EXPECT_TRUE(m.Hostname.IsNull());
    EXPECT_EQ(m.ForcedUpdate, 0);
    EXPECT_EQ(m.ClientVersion, "1.2.0");
    EXPECT_EQ(m.MasterCryptoKey, "k");
}

TEST(AppModelsTest, RequestWritesPlatformAndVersion) {
    GetServerInfoRequest request;
    request.PlatformId = 2;
    request.Version = "1.0.3";
    EXPECT_EQ(Write(request), R"({"platform_id":2,"version":"1.0.3"})");
    // Unset strings are written as null with their keys kept, so a reader of this text still finds
    // both keys.
    EXPECT_EQ(Write(MakeSessionResponse{}), R"({"session_id":null,"temporary_common_key":null})");
}

}  // namespace
