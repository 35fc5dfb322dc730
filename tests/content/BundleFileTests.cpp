/*
 * Checks the byte formats that content travels in: bundles, the manifest that describes them and
 * the compressed setting text. Each test writes valid bytes, reads them back and compares, or
 * damages them in one place and expects a refusal. Bundle tests also ask for a reason, since a
 * reader that merely fails would leave nothing to report. The manifest entry is made from the
 * bundle's own bytes, so size and hash agree until a test changes the bytes.
 */
#include <gtest/gtest.h>

#include "content/AssetBundleFile.h"
#include "content/AssetBundleManager.h"
#include "content/AssetBundleManifest.h"
#include "content/BuiltinResources.h"
#include "content/SettingFile.h"
#include "core/DataReader.h"
#include "tests/content/ContentTestSupport.h"

namespace {

using contenttest::DataEntry;
using contenttest::EntryFor;
using contenttest::ObjectEntry;

// Just the eight signature bytes are genuine. That is enough for a bundle to take the entry as a
// picture, because reading a bundle does not decode the image.
std::string Png() {
    return std::string("\x89PNG\r\n\x1a\n", 8) + "rest of a picture";
}

// Builds a 16-bit PCM file with the usual 44-byte header. The RIFF size counts what follows its
// own field, hence 36 plus the samples. For 8000 Hz mono and 16000 sample bytes that makes 16036,
// with a byte rate of 16000, so one second of sound.
std::string Wav(uint32_t rate, uint16_t channels, const std::string& samples) {
    DataReader out;
    out.WriteBytes("RIFF");
    out.WriteInt(static_cast<int32_t>(36 + samples.size()));
    out.WriteBytes("WAVEfmt ");
    // The length of the format chunk, followed by format 1 for uncompressed PCM.
    out.WriteInt(16);
    out.WriteShort(1);
    out.WriteShort(channels);
    out.WriteInt(static_cast<int32_t>(rate));
    out.WriteInt(static_cast<int32_t>(rate * channels * 2));
    out.WriteShort(channels * 2);
    out.WriteShort(16);
    out.WriteBytes("data");
    out.WriteInt(static_cast<int32_t>(samples.size()));
    out.WriteBytes(samples);
    return out.TakeBuffer();
}

// One entry of each kind, so a round trip covers pictures, sounds, data and built objects.
std::vector<ContentAsset> SampleEntries() {
    ContentAsset image;
    image.name = "bg_15";
    image.kind = ContentAsset::Kind::Image;
    image.bytes = Png();
    ContentAsset sound;
    sound.name = "bgm_lobby";
    sound.kind = ContentAsset::Kind::Sound;
    sound.bytes = Wav(8000, 1, std::string(16000, '\0'));
    ContentAsset object = ObjectEntry("BtnAssetBundleStage", "BtnAssetBundleStage");
    object.json = {{"z", 0.1}};
    return {image, sound, DataEntry("WorldMapSetting", {{"chapters", {14, 15, 16}}}), object};
}

TEST(BundleFileTest, EntriesComeBackAsWritten) {
    const auto assets = AssetBundleFile::Read(AssetBundleFile::Write(SampleEntries()));
    ASSERT_TRUE(assets);
    ASSERT_EQ(assets->size(), 4u);
    EXPECT_EQ(assets->at("bg_15")->bytes, Png());
    EXPECT_EQ(assets->at("WorldMapSetting")->json["chapters"][1], 15);
    EXPECT_EQ(assets->at("BtnAssetBundleStage")->builder, "BtnAssetBundleStage");
    EXPECT_EQ(assets->at("BtnAssetBundleStage")->json["z"], 0.1);
    // The 16000 bytes are 8000 samples of two bytes each, which at 8000 Hz last exactly one
    // second.
    const auto clip = BuiltinResources::ClipFromWav("bgm_lobby", assets->at("bgm_lobby")->bytes);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 1.0f);
    EXPECT_EQ(clip->samples.size(), 8000u);
}

TEST(BundleFileTest, EveryDamageRefusesTheWholeBundleWithAReason) {
    const std::string good = AssetBundleFile::Write(SampleEntries());
    ContentAsset badPicture;
    badPicture.name = "x";
    badPicture.kind = ContentAsset::Kind::Image;
    badPicture.bytes = "GIF89a";
    ContentAsset badName = DataEntry("../x", 1);
    ContentAsset noBuilder = ObjectEntry("obj", "a/b");
    std::string badJson = AssetBundleFile::Write({DataEntry("d", 1)});
    // The JSON text is the last thing in the file, so this turns the value 1 into an open brace
    // while all lengths stay right.
    badJson.back() = '{';
    std::string flippedCount = good;
    // Claims 99 entries where four follow.
    flippedCount[8] = 99;
    // Write is used for the bad entries too, so the refusals tested here are those of Read.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"cut", good.substr(0, good.size() - 3)},
        {"longer", good + "x"},
        {"header", "CPAX" + good.substr(4)},
        {"count", flippedCount},
        {"picture", AssetBundleFile::Write({badPicture})},
        {"name", AssetBundleFile::Write({badName})},
        {"builder", AssetBundleFile::Write({noBuilder})},
        {"json", badJson},
        {"twice", AssetBundleFile::Write({DataEntry("d", 1), DataEntry("d", 2)})},
    };
    for (const auto& [label, bytes] : cases) {
        std::string why;
        EXPECT_FALSE(AssetBundleFile::Read(bytes, &why)) << label;
        EXPECT_FALSE(why.empty()) << label;
    }
}

TEST(BundleFileTest, ABundleMustMatchItsManifestEntry) {
    const std::string bytes = AssetBundleFile::Write({DataEntry("a", 1)});
    const AssetBundleManifest::Bundle entry = EntryFor("a_a", bytes);
    std::string why;
    EXPECT_TRUE(AssetBundles::AssetBundleManager::CheckBundle(entry, bytes, &why));
    // Cutting a byte changes the hash as well, yet the reason speaks of bytes: the size is
    // compared before the hash.
    EXPECT_FALSE(AssetBundles::AssetBundleManager::CheckBundle(entry, bytes.substr(1), &why));
    EXPECT_NE(why.find("bytes"), std::string::npos);
    std::string flipped = bytes;
    // Flipping one bit keeps the length, so the hash alone can tell the difference.
    flipped.back() ^= 1;
    EXPECT_FALSE(AssetBundles::AssetBundleManager::CheckBundle(entry, flipped, &why));
    EXPECT_NE(why.find("SHA-256"), std::string::npos);
}

TEST(BundleFileTest, ManifestsListHashesDependenciesAndVariants) {
    AssetBundleManifest manifest;
    const std::string bytes = AssetBundleFile::Write({DataEntry("a", 1)});
    manifest.Add(EntryFor("c_a", bytes));
    manifest.Add(EntryFor("b_a", bytes, {"c_a"}));
    // a_a names just b_a, and b_a names c_a. The full list must therefore be found by following
    // the chain, not by reading one entry.
    manifest.Add(EntryFor("a_a", bytes, {"b_a"}));
    manifest.SetBundlesWithVariant({"c_a"});
    const auto back = AssetBundleManifest::FromBundle(contenttest::ManifestBundle(manifest));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetAllDependencies("a_a"), (std::vector<std::string>{"b_a", "c_a"}));
    EXPECT_EQ(back->GetAssetBundleHash("b_a"), manifest.GetAssetBundleHash("b_a"));
    EXPECT_EQ(back->GetAllAssetBundlesWithVariant(), std::vector<std::string>{"c_a"});
    for (const char* text :
         {R"({"bundles": [{"name": "../a", "sha256": "x", "size": 1}]})",
          R"({"bundles": [{"name": "a", "sha256": "00", "size": 1}]})", R"({"bundles": "none"})", "[]"})
        EXPECT_FALSE(AssetBundleManifest::Parse(text)) << text;
    // A well-formed hash of 64 hex digits, so the two texts below can fail for their dependencies
    // alone: one bundle depends on itself, the other on a bundle that is not listed.
    const std::string hash(64, 'a');
    EXPECT_FALSE(AssetBundleManifest::Parse(R"({"bundles": [{"name": "a", "sha256": ")" + hash +
                                            R"(", "size": 1, "dependencies": ["a"]}]})"));
    EXPECT_FALSE(AssetBundleManifest::Parse(R"({"bundles": [{"name": "a", "sha256": ")" + hash +
                                            R"(", "size": 1, "dependencies": ["b"]}]})"));
}

TEST(SettingFileTest, TheFileIsAZlibStreamOfOneLongText) {
    const std::string text = R"({"SettingData": []})";
    const std::string bytes = SettingFile::Encode(text);
    EXPECT_EQ(SettingFile::Decode(bytes), text);
    // Failures come back as an empty text, not as an exception or as the part that could still be
    // unpacked.
    EXPECT_EQ(SettingFile::Decode(""), "");
    EXPECT_EQ(SettingFile::Decode("not zlib"), "");
    EXPECT_EQ(SettingFile::Decode(bytes.substr(0, bytes.size() / 2)), "");
}

}  // namespace
