/*
 * Copies a server information answer member by member into the client's own record and resets that
 * record.
 */
#include "app/common/state/ServerInfoData.h"

void ServerInfoData::SetData(const std::shared_ptr<Server::Models::GetServerInfoResponse>& response) {
    // Without an answer the values of the previous one stay in place.
    if (response) SetData(*response);
}

void ServerInfoData::SetData(const Server::Models::GetServerInfoResponse& r) {
    ClientVersion = r.ClientVersion;
    Hostname = r.Hostname;
    ClientUpdateLocation = r.ClientUpdateLocation;
    AssetBundleHostname = r.AssetBundleHostname;
    ResourcesHostname = r.ResourcesHostname;
    SourceVersion = r.SourceVersion;
    CommitHash = r.CommitHash;
    MasterCryptoKey = r.MasterCryptoKey;
    CatalogKey = r.CatalogKey;
    ForcedUpdate = r.ForcedUpdate;
}

void ServerInfoData::Clear() {
    // The loop goes over pointers so that it writes the members themselves; a new string member
    // must be added here and in SetData.
    for (Sys::NullableString* s : {&ClientVersion, &Hostname, &ClientUpdateLocation, &AssetBundleHostname,
                                   &ResourcesHostname, &SourceVersion, &CommitHash, &MasterCryptoKey, &CatalogKey}) {
        *s = "";
    }
    ForcedUpdate = 0;
}
