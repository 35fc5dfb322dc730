#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

// One asset of a bundle or of the packaged resources, as data: nothing in it is run. Images and
// sounds keep their PNG or WAV bytes; data assets their JSON; an object entry names the code
// builder that makes the object and the data handed to it.
struct ContentAsset {
    enum class Kind : int { Image = 1, Sound = 2, Data = 3, Object = 4 };

    std::string name;
    Kind kind = Kind::Data;
    std::string bytes;    // Image, Sound: the file's bytes
    nlohmann::json json;  // Data: the data; Object: the builder's data (null when none)
    std::string builder;  // Object: the registered builder's name
};

using ContentAssetPtr = std::shared_ptr<const ContentAsset>;

// A bundle's assets by name.
using ContentAssetMap = std::map<std::string, ContentAssetPtr, std::less<>>;
