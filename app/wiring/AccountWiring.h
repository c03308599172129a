#pragma once
// Connects the take-over's local reset to the services that own the caches it clears: the content catalogs,
// the font service's reload of the local records, the downloaded asset bundles and the downloaded sounds.

class AccountWiring {
public:
    static void Install();
};
