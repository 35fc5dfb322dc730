// libFuzzer target over the preference and credential stores: an input is the bytes of a store
// file, read by each store (the kept-file read and the store's parser), looked up by the keys the
// game uses, written back, and read once more; the guest account is then looked up across both
// stores as the login does.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/PlayerData.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/PreferenceStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr std::string_view kKeys[] = {PlayerData::kUserIdPref,
                                      PlayerData::kGuestUserIdPref,
                                      PlayerData::kGuestProfilePref,
                                      PlayerData::kGuestAccessTokenName,
                                      "",
                                      "volume"};

void ReadPreferences() {
    using engine::io::PreferenceStore;
    for (const std::string_view key : kKeys) {
        (void)PreferenceStore::GetString(key);
        (void)PreferenceStore::GetInt(key);
        (void)PreferenceStore::GetInt64(key);
        (void)PreferenceStore::GetFloat(key);
        (void)PreferenceStore::HasKey(key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::SetUpScratch("store_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using engine::io::CredentialStore;
    using engine::io::PreferenceStore;
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const std::filesystem::path prefs = engine::io::Folders::PersistentPath() / "prefs.json";
    const std::filesystem::path credentials = engine::io::Folders::PersistentPath() / "credentials";

    fuzz_support::Lay(prefs, input);
    PreferenceStore::Load(prefs);
    ReadPreferences();
    PreferenceStore::SetString("UserID", "u1");
    PreferenceStore::Save();
    PreferenceStore::Load(prefs);
    ReadPreferences();

    fuzz_support::Lay(credentials / "credentials.json", input);
    CredentialStore::ResetForTests(credentials);
    for (const std::string_view key : kKeys)
        (void)CredentialStore::Get(key);
    (void)PlayerData::GetGuestID();
    (void)PlayerData::GetGuestAccessToken();
    CredentialStore::Set("session", "value");
    CredentialStore::ResetForTests(credentials);
    (void)CredentialStore::Get("session");
    return 0;
}
